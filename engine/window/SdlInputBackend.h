#pragma once
// Input from the window: SDL keyboard, mouse, touch and game controller events
// turned into the engine's input events (screen pixels, origin bottom-left, y up).
//
// While the game locks the cursor the mouse is in SDL's relative mode: hidden,
// held in the window, its motion reported as MouseDelta and its buttons kept
// from the interface. Game controllers are opened as they are plugged in (and
// those present at start); the one used last rumbles. With mouseAsFinger (the
// phone-shaped window) the left mouse button is finger 0.
#include "engine/input/InputBackend.h"

#include <SDL.h>

#include <vector>

namespace nh {

class SdlInputBackend : public InputBackend {
public:
    explicit SdlInputBackend(SDL_Window* window, bool mouseAsFinger = false);
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    // Called by the window loop for each SDL event.
    void handle(const SDL_Event& e);
    void poll(std::vector<InputEvent>& out) override;
    void applyCursor(CursorLockMode mode, bool visible) override;
    void rumble(float strength, float seconds) override;

    static const char* keyName(SDL_Keycode key);
    static const char* padButtonName(Uint8 button);
    static const char* padAxisName(Uint8 axis);

    bool relativeMouse() const { return relative_; }
    int openGamepads() const { return static_cast<int>(pads_.size()); }

private:
    glm::vec2 toScreen(float x, float y) const;
    void openPad(int deviceIndex);
    void closePad(SDL_JoystickID id);
    void handlePad(const SDL_Event& e);

    SDL_Window* window_;
    bool mouseAsFinger_;
    bool relative_ = false, wantRelative_ = false;
    std::vector<InputEvent> pending_;
    std::vector<SDL_GameController*> pads_;
    SDL_JoystickID lastPad_ = -1;
    bool triggerHeld_[2] = {false, false};
};

}  // namespace nh
