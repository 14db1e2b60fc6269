/*
 * Opens an SDL window with an OpenGL 3.3 context and runs the game in it. `WindowView` owns the
 * window, context and renderer, and splits drawing from showing so that pixels can be read back in
 * between. `runWindow` gives the world its real input and sound, then on each turn applies changed
 * settings, passes events on, steps the world, draws, takes pictures and presents. After the loop
 * the input backend is dropped first, because it refers to the window that the view destroys.
 */
#include "engine/window/Window.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/window/GlRenderer.h"
#include "engine/window/RenderScaleGovernor.h"
#include "engine/window/SdlInputBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace nh {

namespace {

// Refers to the live renderer and copies nothing: `pixels` reads the frame when it is called.
// `runWindow` makes one as a temporary for `afterFrame`, so a callback must not keep it.
class Drawn : public WindowFrame {
public:
    Drawn(const GlRenderer& r, int w, int h) : r_(r), w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    std::vector<unsigned char> pixels() const override { return r_.readPixels(w_, h_); }
    float renderScale() const override { return r_.sceneOptions().renderScale; }

private:
    const GlRenderer& r_;
    int w_, h_;
};

// SDL's stand-ins for a display: a window there is never seen.
bool unseen(const char* driver) {
    return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

// Starts SDL's video on a display the player can see. When the display it should
// use does not answer (a busy machine), SDL quietly takes a stand-in and the window
// would be drawn where nobody sees it: the display is asked again a few times, and
// then the window is refused. SDL_VIDEODRIVER can still ask for a stand-in.
bool startVideo(std::string& why) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool display = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
    // With a display named in the environment there are at most four tries, 200 ms apart, so a
    // refusal takes at least 600 ms. Without one the first failure is final.
    for (int attempt = 0;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            why = SDL_GetError();
        } else if ((asked && *asked) || !unseen(SDL_GetCurrentVideoDriver())) {
            return true;
        } else {
            why = std::string("no display answered (SDL took its ") + SDL_GetCurrentVideoDriver() + " driver)";
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
        if (!display || attempt == 3) return false;
        log::warn("The display did not answer ({}); asking again", why);
        SDL_Delay(200);
    }
}

}  // namespace

std::unique_ptr<WindowView> WindowView::open(const std::string& title, int width, int height, std::string& why) {
    if (!startVideo(why)) return nullptr;
    // Made before the window, so that each early return below runs the destructor, which also
    // undoes `startVideo`.
    std::unique_ptr<WindowView> view(new WindowView());
    // The attributes take effect only when set before the window and its context are created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    view->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!view->window_) {
        why = SDL_GetError();
        return nullptr;
    }
    view->gl_ = SDL_GL_CreateContext(view->window_);
    if (!view->gl_) {
        why = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);
    view->renderer_ = std::make_unique<GlRenderer>();
    if (!view->renderer_->init()) {
        why = "the renderer could not start";
        return nullptr;
    }
    return view;
}

// Also runs for a view that was only partly opened, hence the null checks. The renderer goes
// first, with its context current, then the context, then the window, and SDL's video last.
WindowView::~WindowView() {
    if (gl_) SDL_GL_MakeCurrent(window_, gl_);
    renderer_.reset();
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (TTF_WasInit()) TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int WindowView::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // The drawable size is in pixels and can differ from the window's size on high-density
    // displays. At least 1 is returned, so that callers can divide by it or use it as a size.
    return std::max(1, w);
}

int WindowView::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return std::max(1, h);
}

void WindowView::render(World& world) {
    SDL_GL_MakeCurrent(window_, gl_);
    renderer_->draw(world, width(), height());
}

void WindowView::present() { SDL_GL_SwapWindow(window_); }

void WindowView::draw(World& world) {
    render(world);
    present();
}

bool WindowView::screenshot(World& world, const std::string& path) {
    render(world);
    // Read before `present`, because the back buffer's contents are undefined after the swap.
    const bool written = writeFramePng(path, width(), height());
    present();
    return written;
}

bool WindowView::pumpEvents() {
    bool open = true;
    SDL_Event e;
    // Empties the whole queue, so events other than a quit are dropped here.
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) open = false;
    return open;
}

int runWindow(World& world, const WindowOptions& opt) {
    std::string why;
    auto view = WindowView::open(opt.title, opt.width, opt.height, why);
    if (!view) {
        log::error("No window could be opened: {}", why);
        return 1;
    }
    // Game controllers are optional: without the subsystem the game plays on.
    const bool controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllers) log::warn("No game controllers: {}", SDL_GetError());
    view->renderer().setSceneOptions({opt.filmGrain, opt.renderScale});
    view->renderer().setDrawInterface(opt.drawInterface);
    SDL_Window* window = view->sdlWindow();
    auto& app = world.system<Application>();
    // These hold what the window was last set to. `fullscreen` starts false as the window does, so
    // if the application already wants full screen the first turn of the loop switches it.
    bool vsync = app.vsync(), fullscreen = false;
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    auto backend = std::make_unique<SdlInputBackend>(window, opt.mouseAsFinger);
    // Kept because ownership moves to the world's input on the next lines. A wrapper from
    // `wrapInput` must keep the backend alive while the loop runs, since events still go straight
    // to it.
    SdlInputBackend* input = backend.get();
    if (opt.wrapInput)
        world.system<Input>().setBackend(opt.wrapInput(std::move(backend)));
    else
        world.system<Input>().setBackend(std::move(backend));
    world.system<AudioSystem>().useDevice(std::make_unique<OpenALBackend>());
    app.useSystemOpener();
    SDL_StartTextInput();

    RealClock clock;
    std::optional<RenderScaleGovernor> governor;
    // Without room below full size there is nothing to govern, so a scale of 1 leaves the governor
    // out.
    if (opt.adaptiveScale && opt.renderScale < 1.f) governor.emplace(RenderScaleGovernor::Settings{opt.renderScale});
    float scale = opt.renderScale;
    auto shown = std::chrono::steady_clock::now();  // when the last frame was shown
    bool running = true;
    int frames = 0;
    double due = 0.0;  // simulated frames made due by real time and not yet stepped
    const double frameLength = 1.0 / world.simulatedFrameRate();
    while (running) {
        if (opt.onFrame) opt.onFrame(frames);
        if (app.fullscreen() != fullscreen) {
            fullscreen = app.fullscreen();
            SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        if (app.vsync() != vsync) {
            vsync = app.vsync();
            SDL_GL_SetSwapInterval(vsync ? 1 : 0);
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // The loop does not stop at once: this frame is still stepped, drawn and shown.
            if (e.type == SDL_QUIT) running = false;
            input->handle(e);
        }
        // Measured after the events, so a resize counts in this frame. The screen gets the size
        // before the step, and the pictures below use the same numbers.
        const int w = view->width(), h = view->height();
        world.system<Screen>().setSize(w, h);
        const float dt = clock.tick();
        if (opt.decoupledClock) {
            // The part of a frame left over is carried on. At 60 simulated frames a second, a `dt`
            // of 0.04 s makes 2.4 frames due: two are stepped and 0.4 waits. A stall of one second
            // would make 60 due but is cut to 4, so the game slows down rather than running ever
            // further behind.
            due = std::min(due + dt / frameLength, 4.0);
            for (; due >= 1.0; due -= 1.0) world.stepFrame();
        } else if (opt.fixedFrameRate) {
            world.stepFrame();
        } else {
            world.step(dt);
        }
        view->render(world);
        // Looked up before the count goes up, so key 0 is the first frame, while `afterFrame` gets
        // 1 for that same frame.
        if (auto shot = opt.screenshots.find(frames); shot != opt.screenshots.end())
            if (!writeFramePng(shot->second, w, h)) log::warn("The screenshot could not be written to {}", shot->second);
        ++frames;
        // Counted after drawing: with `maxFrames` 3 the picture is of the third frame, which has
        // number 2 in `screenshots`.
        if (opt.maxFrames > 0 && frames >= opt.maxFrames) {
            if (!opt.screenshotPath.empty() && !writeFramePng(opt.screenshotPath, w, h))
                log::warn("The screenshot could not be written to {}", opt.screenshotPath);
            running = false;
        }
        if (opt.afterFrame) opt.afterFrame(frames, Drawn(view->renderer(), w, h));
        view->present();
        if (governor) {
            // Taken after `present`, so the time runs from one shown frame to the next and
            // includes the wait for vertical sync. A changed scale is first used by the next
            // frame's drawing.
            const auto now = std::chrono::steady_clock::now();
            const float next = governor->frame(std::chrono::duration<double>(now - shown).count());
            shown = now;
            if (next != scale) {
                scale = next;
                view->renderer().setSceneOptions({opt.filmGrain, scale});
            }
        }
        // Asked once the frame is shown, so a quit requested during the step still lets that frame
        // finish.
        if (app.quitRequested()) running = false;
    }
    SDL_StopTextInput();
    // Comes before the input is replaced, so the callback can still reach the backend, such as a
    // recorder put in front of it.
    if (opt.afterLastFrame) opt.afterLastFrame(world);
    // The backend closes its controllers and lets the mouse go while SDL still runs,
    // and it refers to the window: leave it before the window goes.
    world.system<Input>().scripted();
    if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return 0;
}

}  // namespace nh
