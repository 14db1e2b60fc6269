#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace nh {

std::shared_ptr<Material> Material::instantiate() const {
    auto m = std::make_shared<Material>(*this);
    m->name_ = name_ + " (Instance)";
    return m;
}

float Material::getFloat(const std::string& property) const {
    auto it = floats_.find(property);
    if (it != floats_.end()) return it->second;
    log::warn("Material '{}' has no float property '{}'", name_, property);
    return 0.f;
}

Color Material::getColor(const std::string& property) const {
    auto it = colors_.find(property);
    if (it != colors_.end()) return it->second;
    log::warn("Material '{}' has no colour property '{}'", name_, property);
    return colors::black;
}

}  // namespace nh
