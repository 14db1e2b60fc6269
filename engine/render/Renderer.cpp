/*
 * Gives each renderer private copies of its materials on demand. slots_ holds the materials, and
 * owned_ marks at the same index whether this renderer made the copy. The accessors copy an
 * unmarked slot and mark it; the setters clear the mark, so the next access copies again.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"

namespace nh {

void Renderer::syncOwned() const {
    // Added entries start false, meaning shared, so their materials are copied before being handed
    // out for changes.
    if (owned_.size() != slots_.size()) owned_.resize(slots_.size(), false);
}

MaterialRef Renderer::sharedMaterial() const { return slots_.empty() ? nullptr : slots_.front(); }

void Renderer::setSharedMaterial(MaterialRef m) {
    // Must come first: slots_ may have been filled without owned_, and owned_[0] is written below.
    syncOwned();
    if (slots_.empty()) {
        slots_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        slots_[0] = std::move(m);
        owned_[0] = false;
    }
}

void Renderer::setSharedMaterials(std::vector<MaterialRef> ms) {
    slots_ = std::move(ms);
    owned_.assign(slots_.size(), false);
}

MaterialRef Renderer::material() {
    if (slots_.empty() || !slots_[0]) {
        log::warn("Renderer on '{}' has no material", object().name());
        return nullptr;
    }
    syncOwned();
    if (!owned_[0]) {
        slots_[0] = slots_[0]->instantiate();
        owned_[0] = true;
    }
    return slots_[0];
}

std::vector<MaterialRef> Renderer::materials() {
    syncOwned();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // Empty slots stay null and unmarked.
        if (slots_[i] && !owned_[i]) {
            slots_[i] = slots_[i]->instantiate();
            owned_[i] = true;
        }
    }
    return slots_;
}

bool Renderer::isInstance(std::size_t slot) const {
    syncOwned();
    return slot < owned_.size() && owned_[slot]; }

}  // namespace nh
