#pragma once
// A picture that materials show: a name, a size in pixels and, when it has
// one, its RGBA pixels. Textures are
// shared assets (TextureRef); the window frontend uploads them when it draws.
// Pixels may be painted on first read (paintOnRead), so a run that draws
// nothing never paints them.
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <functional>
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
    const std::vector<std::uint8_t>& pixels() const { return painter_ ? paintedPixels() : pixels_; }
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
        width_ = width;
        height_ = height;
        pixels_ = std::move(rgba);
        painter_.reset();
    }
    // The size now and the pixels `paint` gives, painted once at the first read
    // (from any thread; others reading meanwhile wait).
    void paintOnRead(int width, int height, std::function<std::vector<std::uint8_t>()> paint);
    bool hasPixelsNow() const;  // reading the pixels would not paint them

    // True (the default) for a pattern that repeats over a surface in metres; false
    // for a picture stretched once over each face of the object.
    bool tiles() const { return tiles_; }
    void setTiles(bool on) { tiles_ = on; }

    static std::shared_ptr<Texture> make(std::string name, int width, int height) {
        return std::make_shared<Texture>(std::move(name), width, height);
    }

protected:
    friend void render::registerRenderTypes(content::Registry&);
    struct Painter;
    const std::vector<std::uint8_t>& paintedPixels() const;
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::shared_ptr<Painter> painter_;  // shared by copies: one painting for all
    bool tiles_ = true;
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace nh
