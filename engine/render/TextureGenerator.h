#pragma once
// Surface textures made by code from a name ("tex://wood_planks"): seamless
// RGBA pictures of 128 x 128 pixels, mostly grey so that a material's colour
// tints them. Each name is generated once and shared from then on; its pixels
// are painted when first read.
//
// Names: wood_planks, wallpaper, floor_tiles, plaster, carpet, metal, fabric,
// painted_wood, grass, paper.
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nh {

class TextureGenerator {
public:
    static constexpr int kSize = 128;

    // The shared generator used by content loading.
    static TextureGenerator& standard();
    // The texture of that pattern name, or nullptr with `error` set for an unknown name.
    std::shared_ptr<const Texture> texture(const std::string& name, std::string& error);
    static const std::vector<std::string>& names();

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Texture>> cache_;
};

}  // namespace nh
