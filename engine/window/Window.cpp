#include "engine/window/Window.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/window/GlRenderer.h"
#include "engine/window/SdlInputBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace nh {

namespace {

class Drawn : public WindowFrame {
public:
    Drawn(const GlRenderer& r, int w, int h) : r_(r), w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    std::vector<unsigned char> pixels() const override { return r_.readPixels(w_, h_); }

private:
    const GlRenderer& r_;
    int w_, h_;
};

}  // namespace

int runWindow(World& world, const WindowOptions& opt) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error("No window could be opened: {}", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width,
                                          opt.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        log::error("No window could be opened: {}", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        log::error("No OpenGL 3.3 context: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    int status = 0;
    {
        GlRenderer renderer;
        renderer.setSceneOptions({opt.filmGrain, opt.renderScale});
        renderer.setDrawInterface(opt.drawInterface);
        if (!renderer.init()) {
            status = 1;
        } else {
            auto backend = std::make_unique<SdlInputBackend>(window);
            SdlInputBackend* input = backend.get();
            world.system<Input>().setBackend(std::move(backend));
            world.system<AudioSystem>().useOpenAL();
            world.system<Application>().useSystemOpener();
            SDL_StartTextInput();

            RealClock clock;
            bool running = true;
            int frames = 0;
            while (running) {
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    if (e.type == SDL_QUIT) running = false;
                    input->handle(e);
                }
                int w = 0, h = 0;
                SDL_GL_GetDrawableSize(window, &w, &h);
                world.system<Screen>().setSize(std::max(1, w), std::max(1, h));
                const float dt = clock.tick();
                if (opt.fixedFrameRate)
                    world.stepFrame();
                else
                    world.step(dt);
                renderer.draw(world, w, h);
                ++frames;
                if (opt.maxFrames > 0 && frames >= opt.maxFrames) {
                    if (!opt.screenshotPath.empty() && !renderer.saveScreenshot(opt.screenshotPath, w, h))
                        log::warn("The screenshot could not be written to {}", opt.screenshotPath);
                    running = false;
                }
                if (opt.afterFrame) opt.afterFrame(frames, Drawn(renderer, w, h));
                SDL_GL_SwapWindow(window);
                if (world.system<Application>().quitRequested()) running = false;
            }
            SDL_StopTextInput();
        }
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    return status;
}

}  // namespace nh
