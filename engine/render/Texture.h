#pragma once
// A picture that materials show: a name and a size in pixels. Textures are
// shared assets (TextureRef); the window frontend uploads them when it draws.
#include "engine/render/RenderTypes.h"

#include <memory>
#include <string>

namespace nh {

class Texture {
public:
    Texture() = default;
    Texture(std::string name, int width, int height) : name_(std::move(name)), width_(width), height_(height) {}
    virtual ~Texture() = default;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int width() const { return width_; }
    int height() const { return height_; }

    static std::shared_ptr<Texture> make(std::string name, int width, int height) {
        return std::make_shared<Texture>(std::move(name), width, height);
    }

protected:
    friend void render::registerRenderTypes(content::Registry&);
    std::string name_;
    int width_ = 0;
    int height_ = 0;
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace nh
