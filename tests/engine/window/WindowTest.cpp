// Draws a small scene in a real window (under a virtual display in CI) and reads
// the picture back.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spin.h"
#include "engine/ui/Text.h"
#include "engine/window/GlRenderer.h"
#include "engine/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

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

// A 320 x 180 window that runs `frames` frames on the simulated clock.
nh::WindowOptions smallWindow(int frames) {
    nh::WindowOptions opt;
    opt.width = 320;
    opt.height = 180;
    opt.maxFrames = frames;
    opt.fixedFrameRate = true;
    return opt;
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
    nh::WindowOptions opt = smallWindow(3);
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


// An image of `size` pixels in the middle of a canvas.
nh::Image& centredImage(nh::World& world, nh::SceneObject& canvas, const char* name, glm::vec2 size) {
    auto& img = world.createObject(name, &canvas).addComponent<nh::Image>();
    img.rectTransform().sizeDelta = size;
    return img;
}

// The angle (degrees, y down, so a clockwise turn adds) of the brightness-weighted
// centre of a square of the picture around the window's middle.
double brightCentreAngle(const std::vector<unsigned char>& px, int w, int h, int half) {
    double sx = 0, sy = 0;
    for (int y = h / 2 - half; y < h / 2 + half; ++y)
        for (int x = w / 2 - half; x < w / 2 + half; ++x) {
            const Pixel p = at(px.data(), w, x, y);
            const double v = p.r + p.g + p.b;
            sx += v * (x - w / 2 + 0.5);
            sy += v * (y - h / 2 + 0.5);
        }
    return std::atan2(sy, sx) * 180.0 / std::numbers::pi;
}

TEST(Window, TheLoadingSpinnerTurnsClockwiseFromFrameToFrame) {
    nh::World world;
    auto& ui = world.createObject("UI");
    ui.addComponent<nh::Canvas>();
    auto& spinner = centredImage(world, ui, "Spinner", {96.f, 96.f});
    spinner.sprite = nh::Sprite::make("spinner", {96.f, 96.f});
    auto& spin = spinner.object().addComponent<nh::Spin>();
    spin.speed = -270.f;

    if (!canOpenAGlWindow()) GTEST_SKIP() << "no display with OpenGL 3.3 on this machine";
    nh::WindowOptions opt = smallWindow(12);
    double first = 0, last = 0;
    float rotationFirst = 0, rotationLast = 0;
    opt.afterFrame = [&](int frame, const nh::WindowFrame& drawn) {
        if (frame != 2 && frame != 12) return;
        const double angle = brightCentreAngle(drawn.pixels(), drawn.width(), drawn.height(), 50);
        (frame == 2 ? first : last) = angle;
        (frame == 2 ? rotationFirst : rotationLast) = spinner.rotation;
    };
    ASSERT_EQ(nh::runWindow(world, opt), 0);
    // Ten frames of 1/60 s at 270 degrees a second: a quarter of a half turn, 45 degrees.
    EXPECT_NEAR(rotationFirst - rotationLast, 45.f, 1.f) << "the image's rotation follows real time";
    double turned = last - first;
    if (turned < -180) turned += 360;
    if (turned > 180) turned -= 360;
    EXPECT_NEAR(turned, 45.0, 6.0) << "the drawn dots turn with the image, clockwise on screen";
}

// A fade or a dimmed backdrop over the whole window: with the world scaled up they
// are folded into the passes under them, drawn at full size they are blended. Both
// must give the picture of drawing each layer in turn.
TEST(Window, TranslucentFullScreenPanelsDarkenWhatIsUnderThemAndNothingAbove) {
    const nh::Color bg{0.2f, 0.4f, 0.6f, 1.f};
    nh::World world;
    auto& camObj = world.createObject("Camera");
    camObj.setTag("MainCamera");
    camObj.addComponent<nh::Camera>().backgroundColor = bg;
    auto& ui = world.createObject("UI");
    ui.addComponent<nh::Canvas>();
    centredImage(world, ui, "Button", {100.f, 100.f}).color = {1.f, 1.f, 1.f, 0.5f};
    auto fullScreen = [&](const char* name, nh::Color c) {
        auto& img = world.createObject(name, &ui).addComponent<nh::Image>();
        auto& rt = img.rectTransform();
        rt.anchorMin = {0.f, 0.f};
        rt.anchorMax = {1.f, 1.f};
        rt.sizeDelta = {0.f, 0.f};
        img.color = c;
    };
    fullScreen("Fade", {0.f, 0.f, 0.f, 0.5f});
    auto& badge = world.createObject("Badge", &ui).addComponent<nh::Image>();
    badge.color = {1.f, 0.f, 0.f, 1.f};
    badge.rectTransform().anchorMin = badge.rectTransform().anchorMax = {0.f, 1.f};
    badge.rectTransform().pivot = {0.f, 1.f};
    badge.rectTransform().sizeDelta = {40.f, 40.f};
    fullScreen("Mist", {1.f, 1.f, 1.f, 0.25f});

    // Each layer over the last: the fade darkens the world and the button, the mist
    // lightens everything, the badge only by the mist.
    auto over = [](float under, float top, float alpha) { return under * (1.f - alpha) + top * alpha; };
    auto expected = [&](float c, bool button) {
        const float world = button ? over(c, 1.f, 0.5f) : c;
        return 255.f * over(over(world, 0.f, 0.5f), 1.f, 0.25f);
    };
    if (!canOpenAGlWindow()) GTEST_SKIP() << "no display with OpenGL 3.3 on this machine";
    for (float scale : {0.5f, 1.f}) {
        SCOPED_TRACE(scale < 1.f ? "world scaled up" : "world at full size");
        nh::WindowOptions opt = smallWindow(2);
        opt.renderScale = scale;
        std::vector<unsigned char> px;
        opt.afterFrame = [&](int, const nh::WindowFrame& drawn) { px = drawn.pixels(); };
        ASSERT_EQ(nh::runWindow(world, opt), 0);
        ASSERT_EQ(px.size(), std::size_t{320} * 180 * 4);
        const Pixel edge = at(px.data(), 320, 300, 90), centre = at(px.data(), 320, 160, 90),
                    corner = at(px.data(), 320, 3, 3);
        EXPECT_NEAR(edge.r, expected(bg.r, false), 3.f);
        EXPECT_NEAR(edge.g, expected(bg.g, false), 3.f);
        EXPECT_NEAR(edge.b, expected(bg.b, false), 3.f);
        EXPECT_NEAR(centre.r, expected(bg.r, true), 3.f);
        EXPECT_NEAR(centre.b, expected(bg.b, true), 3.f);
        EXPECT_NEAR(corner.r, 255.f, 3.f) << "the badge is above the fade";
        EXPECT_NEAR(corner.g, 255.f * 0.25f, 3.f) << "and under the mist";
    }
}

TEST(Window, TexturesOfTextsAndPicturesNoLongerDrawnAreFreed) {
    nh::World world;
    auto& ui = world.createObject("UI");
    ui.addComponent<nh::Canvas>();
    auto& counter = world.createObject("Counter", &ui).addComponent<nh::Text>();
    counter.rectTransform().sizeDelta = {200.f, 40.f};
    auto& picture = centredImage(world, ui, "Key", {64.f, 64.f});
    picture.sprite = nh::Sprite::make("icon_front_key", {64.f, 64.f});

    if (!canOpenAGlWindow()) GTEST_SKIP() << "no display with OpenGL 3.3 on this machine";
    std::string why;
    auto view = nh::WindowView::open("textures", 320, 180, why);
    ASSERT_TRUE(view) << why;
    std::size_t most = 0;
    for (int frame = 0; frame < 400; ++frame) {
        counter.setText("Seconds: " + std::to_string(frame));  // a new text every frame
        world.stepFrame();
        view->draw(world);
        most = std::max(most, view->renderer().interfaceTextures());
    }
    EXPECT_LE(most, 80u) << "one texture per frame's text would pile up to 400";
    EXPECT_GE(most, 2u) << "the text and the picture were drawn";

    picture.object().setActive(false);  // the picture is no longer drawn
    for (int frame = 0; frame < 200; ++frame) {
        world.stepFrame();
        view->draw(world);
    }
    EXPECT_EQ(view->renderer().interfaceTextures(), 1u) << "only the text still shown keeps its texture";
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
