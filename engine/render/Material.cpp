/*
 * Keeps named shader properties, with floats in a list searched from the front and colours in a
 * map. Reading a missing name logs a warning and gives a fallback value without adding the
 * property.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace nh {

std::shared_ptr<Material> Material::instantiate() const {
    // The copy gets its own property containers, but mainTexture is a shared pointer, so both
    // materials refer to one texture.
    auto m = std::make_shared<Material>(*this);
    m->name_ = name_ + " (Instance)";
    return m;
}

bool Material::hasFloat(const std::string& property) const {
    for (auto& f : floats_)
        if (f.name == property) return true;
    return false;
}

void Material::setFloat(const std::string& property, float value) {
    for (auto& f : floats_)
        if (f.name == property) {
            f.value = value;
            return;
        }
    floats_.push_back({property, value});
}

float Material::getFloat(const std::string& property) const {
    for (auto& f : floats_)
        if (f.name == property) return f.value;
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
