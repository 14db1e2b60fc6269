#pragma once
// An RGBA picture to draw the level's map on: filled polygons, lines, discs and
// text (the window module's text painter), written as PNG (stb_image_write).
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nh {
class TextPainter;
}

namespace nh::autoplay {

using Rgba = glm::u8vec4;

class MapImage {
public:
    MapImage(int width, int height, Rgba background);
    ~MapImage();
    MapImage(const MapImage&) = delete;
    MapImage& operator=(const MapImage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    void blend(int x, int y, Rgba c);
    void fillPolygon(const std::vector<glm::vec2>& points, Rgba c);
    void line(glm::vec2 a, glm::vec2 b, float thickness, Rgba c);
    void disc(glm::vec2 centre, float radius, Rgba c);
    // Text with its top-left corner at `at`, on a pale box when `boxed`; returns its
    // width (0, drawing nothing, when the window module cannot be loaded).
    int text(glm::vec2 at, const std::string& s, int size, Rgba c, bool boxed = false);

    bool writePng(const std::string& path) const;

private:
    int width_, height_;
    std::vector<Rgba> px_;
    bool painterTried_ = false;
    std::unique_ptr<TextPainter> painter_;  // opened at the first text, with its fonts
};

}  // namespace nh::autoplay
