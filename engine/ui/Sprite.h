#pragma once
// A picture for images: a name (the content path or generated name) and its size
// in pixels. Sprites are shared, immutable assets.
#include "engine/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace nh {

class Sprite {
public:
    Sprite() = default;
    Sprite(std::string name, glm::vec2 size) : name_(std::move(name)), size_(size) {}

    const std::string& name() const { return name_; }
    glm::vec2 size() const { return size_; }

    static std::shared_ptr<const Sprite> make(std::string name, glm::vec2 size = {64.f, 64.f}) {
        return std::make_shared<const Sprite>(std::move(name), size);
    }

private:
    friend void ui::registerUiTypes(content::Registry&);
    std::string name_;
    glm::vec2 size_{0.f};
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace nh
