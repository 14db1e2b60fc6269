#pragma once
// Pictures for sprites, drawn by code from the sprite's name at the sprite's
// size: inventory icons, speaker portraits, blood splashes, note paper, the
// loading spinner and button frames. Pictures are RGBA, row by row from the
// top; most are pale so that an image's colour tints them. Each name and size
// is drawn once and shared from then on. The names are listed in docs/content.md.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace nh {

struct SpritePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class SpriteGenerator {
public:
    // The shared generator the window renderer draws from.
    static SpriteGenerator& standard();
    // The picture of that name at that size, or nullptr for a name with no picture.
    std::shared_ptr<const SpritePixels> pixels(const std::string& name, int width, int height);
    static const std::vector<std::string>& names();

private:
    std::mutex mutex_;
    std::map<std::pair<std::string, std::pair<int, int>>, std::shared_ptr<const SpritePixels>> cache_;
};

}  // namespace nh
