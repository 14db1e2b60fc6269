#pragma once
// A picture that materials show: a name, a size in pixels and, when it has
// one, its RGBA pixels. Textures are
// shared assets (TextureRef); the window frontend uploads them when it draws.
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

    // RGBA pixels, row by row from the top, when the texture has a picture
    // (generated ones do); empty for a texture that only names a size.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
        width_ = width;
        height_ = height;
        pixels_ = std::move(rgba);
    }

    // True (the default) for a pattern that repeats over a surface in metres; false
    // for a picture stretched once over each face of the object.
    bool tiles() const { return tiles_; }
    void setTiles(bool on) { tiles_ = on; }

    static std::shared_ptr<Texture> make(std::string name, int width, int height) {
        return std::make_shared<Texture>(std::move(name), width, height);
    }

protected:
    friend void render::registerRenderTypes(content::Registry&);
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    bool tiles_ = true;
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace nh
