/*
 * Looks up the mesh renderer once, at start, and switches it off; the component and its object
 * both stay in place.
 */
#include "game/audio_fx/DisableMeshrender.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void DisableMeshrender::onStart() {
    if (nh::MeshRenderer* r = getComponent<nh::MeshRenderer>())
        r->setEnabled(false);
    else
        nh::log::warn("DisableMeshrender on '{}': no mesh renderer to disable", object().name());
}

}  // namespace game
