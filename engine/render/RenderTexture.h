#pragma once
// A texture that a camera renders into. It holds drawing resources from
// create() (or its first use as a camera target) until release(); a released
// texture can be created again. Sizes below 1 pixel are raised to 1 with a
// warning; depth buffers are 0, 16, 24 or 32 bits (other values become 24).
#include "engine/render/Texture.h"

namespace nh {

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits);

    static std::shared_ptr<RenderTexture> make(int width, int height, int depthBits = 24) {
        return std::make_shared<RenderTexture>(width, height, depthBits);
    }

    int depthBits() const { return depth_; }
    bool created() const { return created_; }
    bool create();
    void release();
    int releaseCount() const { return releases_; }

private:
    int depth_ = 24;
    bool created_ = false;
    int releases_ = 0;
};

using RenderTextureRef = std::shared_ptr<RenderTexture>;

}  // namespace nh
