#pragma once
// Steps through photo materials in the second material slot of its mesh
// renderer: each call shows the next one, then the last one stays.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <vector>

namespace game {

class ChangeTexturePhoto : public nh::Component {
public:
    std::vector<nh::MaterialRef> materials;
    int currentTexture = 0;  // index into materials

    // Puts materials[currentTexture] into slot 1 and moves on, unless at the last one.
    // Without a mesh renderer with two slots, or without materials, one warning and nothing.
    void ChangeMaterial();

private:
    bool warned_ = false;
};

}  // namespace game
