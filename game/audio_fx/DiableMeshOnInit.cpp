/*
 * Switches the mesh renderer off at start without removing it, so other code can enable it again;
 * OnInit can also be called directly.
 */
#include "game/audio_fx/DiableMeshOnInit.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void DiableMeshOnInit::onStart() { OnInit(); }

void DiableMeshOnInit::OnInit() {
    if (nh::MeshRenderer* r = getComponent<nh::MeshRenderer>())
        r->setEnabled(false);
    else
        nh::log::warn("DiableMeshOnInit on '{}': no mesh renderer to disable", object().name());
}

}  // namespace game
