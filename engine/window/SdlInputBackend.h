#pragma once
// Input from the window: SDL keyboard, mouse and touch events turned into the
// engine's input events (screen pixels, origin bottom-left, y up).
#include "engine/input/InputBackend.h"

#include <SDL.h>

#include <vector>

namespace nh {

class SdlInputBackend : public InputBackend {
public:
    explicit SdlInputBackend(SDL_Window* window) : window_(window) {}

    // Called by the window loop for each SDL event.
    void handle(const SDL_Event& e);
    void poll(std::vector<InputEvent>& out) override;
    void applyCursor(CursorLockMode mode, bool visible) override;

    static const char* keyName(SDL_Keycode key);

private:
    glm::vec2 toScreen(float x, float y) const;
    SDL_Window* window_;
    std::vector<InputEvent> pending_;
};

}  // namespace nh
