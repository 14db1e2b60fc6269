#pragma once
// Base of components that draw their object: an enabled flag and material slots.
//
// sharedMaterials are the assets as assigned (possibly used by other renderers).
// material() / materials() give this renderer's own instances: on first access
// each shared slot is copied, the copy put in the slot and returned from then
// on, so changing it leaves every other renderer alone. Assigning a material
// (setSharedMaterial, setMaterial) replaces the slot; the next material() call
// copies the new one.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"

#include <vector>

namespace nh {

class Renderer : public Component {
public:
    // The first slot as assigned; nullptr when there is none.
    MaterialRef sharedMaterial() const;
    void setSharedMaterial(MaterialRef m);
    const std::vector<MaterialRef>& sharedMaterials() const { return slots_; }
    void setSharedMaterials(std::vector<MaterialRef> ms);

    // This renderer's instance of the first slot (made on first access);
    // nullptr with a warning when the renderer has no material.
    MaterialRef material();
    void setMaterial(MaterialRef m) { setSharedMaterial(std::move(m)); }
    // Instances of every slot.
    std::vector<MaterialRef> materials();

    // Whether slot i holds this renderer's own instance.
    bool isInstance(std::size_t slot) const;

    bool castShadows = true;
    bool visible() const { return isActiveAndEnabled(); }

private:
    friend void render::registerRenderTypes(content::Registry&);
    void syncOwned() const;
    std::vector<MaterialRef> slots_;
    mutable std::vector<bool> owned_;  // kept as long as slots_ (scene files set only slots_)
};

}  // namespace nh
