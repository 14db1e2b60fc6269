/*
 * Keeps the size, depth and created state of a render target; the constructor corrects unusable
 * values instead of refusing them.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"

namespace nh {

RenderTexture::RenderTexture(int width, int height, int depthBits) : Texture("RenderTexture", width, height) {
    if (width_ < 1 || height_ < 1) {
        log::warn("RenderTexture: size {}x{} raised to at least 1x1", width, height);
        width_ = width_ < 1 ? 1 : width_;
        height_ = height_ < 1 ? 1 : height_;
    }
    if (depthBits == 0 || depthBits == 16 || depthBits == 24 || depthBits == 32) {
        depth_ = depthBits;
    } else {
        log::warn("RenderTexture: depth of {} bits taken as 24", depthBits);
        depth_ = 24;
    }
}

bool RenderTexture::create() {
    created_ = true;
    return true;
}

void RenderTexture::release() {
    // Releasing a texture that is not created changes nothing, so releaseCount counts just the
    // moves from created to released.
    if (!created_) return;
    created_ = false;
    ++releases_;
}

}  // namespace nh
