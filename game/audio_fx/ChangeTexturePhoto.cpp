/*
 * Steps the material in slot 1 through the materials list, one entry per call, and stays on the
 * last.
 */
#include "game/audio_fx/ChangeTexturePhoto.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void ChangeTexturePhoto::ChangeMaterial() {
    nh::MeshRenderer* r = getComponent<nh::MeshRenderer>();
    const char* problem = nullptr;
    if (!r)
        problem = "no mesh renderer";
    else if (r->sharedMaterials().size() < 2)
        problem = "the mesh renderer has fewer than two material slots";
    else if (materials.empty())
        problem = "no materials to show";
    else if (currentTexture < 0 || static_cast<std::size_t>(currentTexture) >= materials.size())
        problem = "currentTexture is outside materials";
    if (problem) {
        // Warns once per component, since ChangeMaterial may be called repeatedly; a later call
        // still works if the problem has gone.
        if (!warned_) nh::log::warn("ChangeTexturePhoto on '{}': {}; the photo stays", object().name(), problem);
        warned_ = true;
        return;
    }
    // Edits a copy of the slot list and sets it whole, so the other slots keep their materials.
    std::vector<nh::MaterialRef> slots = r->sharedMaterials();
    slots[1] = materials[static_cast<std::size_t>(currentTexture)];
    r->setSharedMaterials(std::move(slots));
    // The index stops at the last entry: with 2 materials from 0, calls show 0, 1, 1.
    if (static_cast<std::size_t>(currentTexture) != materials.size() - 1) ++currentTexture;
}

}  // namespace game
