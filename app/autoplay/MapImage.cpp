/*
 * Draws into a plain pixel array in memory. Polygons, discs and text all reach the pixels through
 * blend(), which does the clipping, so shapes may hang over the edges; a line becomes a polygon,
 * or a disc when it has almost no length. The text painter is fetched lazily on the first text()
 * call, and writePng() hands the array to the encoder as it stands.
 */
#include "app/autoplay/MapImage.h"

#include "app/module/WindowModule.h"
#include "engine/window/WindowEntry.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace nh::autoplay {

MapImage::MapImage(int width, int height, Rgba background)
    : width_(width), height_(height), px_(std::size_t(width) * height, background) {}

MapImage::~MapImage() = default;

void MapImage::blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a == 0) return;
    Rgba& d = px_[std::size_t(y) * width_ + x];
    // With d = 100, c = 200 and alpha 128, a is about 0.502 and the sum 150.2, which the cast cuts
    // down to 150.
    const float a = c.a / 255.f;
    for (int i = 0; i < 3; ++i) d[i] = std::uint8_t(d[i] * (1.f - a) + c[i] * a);
    // A touched pixel becomes opaque, even over a transparent background.
    d.a = 255;
}

void MapImage::fillPolygon(const std::vector<glm::vec2>& pts, Rgba c) {
    if (pts.size() < 3) return;
    float top = pts[0].y, bottom = pts[0].y;
    for (auto& p : pts) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    for (int y = std::max(0, int(std::floor(top))); y <= std::min(height_ - 1, int(std::ceil(bottom))); ++y) {
        // Rows are sampled at the pixel centre.
        const float sy = y + 0.5f;
        std::vector<float> xs;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            // The half-open test counts a vertex lying on the row once where the outline passes
            // through it, and skips horizontal edges, so b.y - a.y is not zero here.
            if ((a.y <= sy) != (b.y <= sy)) xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings pair up as enter and leave (even-odd rule). Crossings 2.4 and 5.6 paint
        // x = 2 to 5; leaving out the end keeps neighbours that share an edge from blending the
        // same pixel twice.
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::round(xs[i])); x < int(std::round(xs[i + 1])); ++x) blend(x, y, c);
    }
}

void MapImage::line(glm::vec2 a, glm::vec2 b, float t, Rgba c) {
    const glm::vec2 d = b - a;
    const float l = glm::length(d);
    // Too short to have a direction: dividing by l would blow up, so a dot as wide as the line
    // stands in.
    if (l < 1e-3f) return disc(a, t * 0.5f, c);
    // Half the thickness, at right angles to the line: from (0,0) to (10,0) with t = 4, n is
    // (0,2).
    const glm::vec2 n = glm::vec2(-d.y, d.x) / l * (t * 0.5f);
    fillPolygon({a + n, b + n, b - n, a - n}, c);
}

void MapImage::disc(glm::vec2 o, float r, Rgba c) {
    for (int y = int(o.y - r - 1); y <= int(o.y + r + 1); ++y)
        for (int x = int(o.x - r - 1); x <= int(o.x + r + 1); ++x)
            if (glm::distance(glm::vec2(x + 0.5f, y + 0.5f), o) <= r) blend(x, y, c);
}

int MapImage::text(glm::vec2 at, const std::string& s, int size, Rgba c, bool boxed) {
    if (!painterTried_) {
        // Set before the attempt, so a failure is remembered too and later calls return 0 without
        // asking again.
        painterTried_ = true;
        std::string why;
        if (const WindowEntry* window = app::WindowModule::entry(why)) painter_ = window->openTextPainter();
    }
    TextMask mask;
    if (!painter_ || !painter_->paint(s, size, mask)) return 0;
    const int x0 = int(at.x), y0 = int(at.y);
    if (boxed)
        for (int y = -1; y <= mask.height; ++y)
            for (int x = -2; x <= mask.width + 1; ++x) blend(x0 + x, y0 + y, Rgba(255, 255, 255, 190));
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const std::uint8_t alpha = mask.alpha[std::size_t(y) * std::size_t(mask.width) + std::size_t(x)];
            if (alpha) blend(x0 + x, y0 + y, Rgba(c.r, c.g, c.b, std::uint8_t(alpha * (c.a / 255.f))));
        }
    return mask.width;
}

bool MapImage::writePng(const std::string& path) const {
    // The row stride is width * 4 bytes because an Rgba is four packed bytes.
    return stbi_write_png(path.c_str(), width_, height_, 4, px_.data(), width_ * 4) != 0;
}

}  // namespace nh::autoplay
