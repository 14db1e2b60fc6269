/*
 * Delays painting a texture until its pixels are read. paintOnRead stores the function in a new
 * Painter, and paintedPixels runs it once and keeps the result there.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <mutex>

namespace nh {

struct Texture::Painter {
    std::once_flag once;
    std::function<std::vector<std::uint8_t>()> paint;  // dropped once used
    std::vector<std::uint8_t> pixels;
    std::atomic<bool> done{false};
};

void Texture::paintOnRead(int width, int height, std::function<std::vector<std::uint8_t>()> paint) {
    width_ = width;
    height_ = height;
    pixels_.clear();
    // A once_flag cannot be reset, so repainting needs a new Painter; earlier copies of the
    // texture keep the old one.
    painter_ = std::make_shared<Painter>();
    painter_->paint = std::move(paint);
}

const std::vector<std::uint8_t>& Texture::paintedPixels() const {
    Painter& p = *painter_;
    std::call_once(p.once, [&p] {
        if (p.paint) p.pixels = p.paint();
        p.paint = nullptr;
        // Set last, so a true hasPixelsNow means the pixels are complete.
        p.done = true;
    });
    return p.pixels;
}

bool Texture::hasPixelsNow() const { return !painter_ || painter_->done; }

}  // namespace nh
