#pragma once
// An OpenGL 3.3 context without any display: EGL on Mesa's surfaceless
// platform, drawing into a frame buffer object of a fixed size.
#include "engine/window/FrameView.h"

namespace nh {

class GlRenderer;

class OffscreenView : public FrameView {
public:
    // Null, with the reason in `why`, when EGL or the context is not available.
    static std::unique_ptr<OffscreenView> open(int width, int height, std::string& why);
    ~OffscreenView() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    const char* kind() const override { return "offscreen"; }
    void draw(World& world) override;
    bool screenshot(World& world, const std::string& path) override;

private:
    OffscreenView() = default;
    void makeCurrent();

    int width_ = 0, height_ = 0;
    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace nh
