// Draws a small scene in a real window (under a virtual display in CI) and reads
// the picture back.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>

namespace {

struct Pixel {
    int r, g, b;
};

// Whether this machine can open a window with an OpenGL 3.3 context at all. Only
// when it cannot is the test skipped: once a window opens, a drawing fault fails it.
bool canOpenAGlWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext gl = w ? SDL_GL_CreateContext(w) : nullptr;
    const bool ok = gl != nullptr;
    if (gl) SDL_GL_DeleteContext(gl);
    if (w) SDL_DestroyWindow(w);
    SDL_Quit();
    return ok;
}

// A folder of this test's own, so parallel runs never share a file.
std::filesystem::path freshTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nh_window_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

Pixel at(const unsigned char* px, int w, int x, int y) {  // y from the top
    const unsigned char* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
    return {p[0], p[1], p[2]};
}

TEST(Window, DrawsALitCubeInFrontOfTheCameraAndAnImageOnTop) {
    nh::World world;
    auto& camObj = world.createObject("Camera");
    camObj.setTag("MainCamera");
    auto& cam = camObj.addComponent<nh::Camera>();
    cam.backgroundColor = {0.f, 0.f, 0.f, 1.f};
    auto& cube = world.createObject("Cube");
    cube.transform().setPosition({0.f, 0.f, 3.f});
    auto& renderer = cube.addComponent<nh::MeshRenderer>();
    auto mat = nh::Material::make("red");
    mat->color = {1.f, 0.f, 0.f, 1.f};
    renderer.setSharedMaterial(mat);

    auto& ui = world.createObject("UI");
    ui.addComponent<nh::Canvas>();
    auto& box = world.createObject("Box", &ui);
    auto& img = box.addComponent<nh::Image>();
    img.color = {0.f, 0.f, 1.f, 1.f};
    auto& rt = img.rectTransform();
    rt.anchorMin = rt.anchorMax = {0.f, 1.f};  // top-left corner
    rt.pivot = {0.f, 1.f};
    rt.sizeDelta = {100.f, 100.f};

    if (!canOpenAGlWindow()) GTEST_SKIP() << "no display with OpenGL 3.3 on this machine";
    const auto dir = freshTempDir();
    ASSERT_FALSE(dir.empty()) << "no temporary folder could be made";
    const auto shot = (dir / "window.png").string();
    nh::WindowOptions opt;
    opt.width = 320;
    opt.height = 180;
    opt.maxFrames = 3;
    opt.fixedFrameRate = true;
    opt.screenshotPath = shot;
    ASSERT_EQ(nh::runWindow(world, opt), 0) << "a window opened, so drawing must not fail";

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, 320);
    const Pixel centre = at(px, w, w / 2, h / 2);
    EXPECT_GT(centre.r, 40) << "the cube is drawn red in the middle";
    EXPECT_LT(centre.g, 20);
    const Pixel corner = at(px, w, 5, 5);
    EXPECT_GT(corner.b, 200) << "the image covers the top-left corner";
    const Pixel edge = at(px, w, w - 3, h / 2);
    EXPECT_LT(edge.r + edge.g + edge.b, 30) << "background elsewhere";
    stbi_image_free(px);
    std::filesystem::remove_all(dir);
}

// SDL takes its offscreen driver when the display does not answer; a window there
// is never seen, so none is opened.
TEST(Window, IsRefusedWhenTheDisplayDoesNotAnswerRatherThanOpenedUnseen) {
    const char* was = std::getenv("DISPLAY");
    const std::string display = was ? was : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) GTEST_SKIP() << "SDL_VIDEODRIVER asks for " << asked;
    setenv("DISPLAY", ":9917", 1);  // nothing listens there
    std::string why;
    auto view = nh::WindowView::open("unseen", 64, 64, why);
    if (display.empty()) unsetenv("DISPLAY");
    else setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(view, nullptr) << "the window opened on SDL's " << (view ? SDL_GetCurrentVideoDriver() : "") << " driver";
    EXPECT_FALSE(why.empty());
}

}  // namespace
