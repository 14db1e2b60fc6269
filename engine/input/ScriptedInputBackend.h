#pragma once
// Input for tests and headless runs: events are queued for a coming frame and
// handed over when that frame's input phase polls. `inFrames` counts polls from
// now: 0 is the next frame's input phase, 1 the one after, and so on.
//
//   auto& in = world.system<nh::Input>().scripted();
//   in.pressKey("e");                 // down in the next frame, held from then on
//   in.releaseKey("e", 2);            // up two frames later
//   in.tapKey("e");                   // down next frame, up the frame after
//   in.beginTouch(0, {100, 100}); in.moveTouch(0, {140, 100}, 1); in.endTouch(0, {140, 100}, 2);
//   in.click({640, 360});             // left button down next frame, up the frame after
#include "engine/input/InputBackend.h"

#include <deque>
#include <string>
#include <vector>

namespace nh {

class ScriptedInputBackend : public InputBackend {
public:
    void poll(std::vector<InputEvent>& out) override;
    void applyCursor(CursorLockMode mode, bool visible) override;
    void rumble(float strength, float seconds) override { ++rumbles_; }

    void push(InputEvent e, int inFrames = 0);

    void pressKey(const std::string& key, int inFrames = 0);
    void releaseKey(const std::string& key, int inFrames = 0);
    // Down in frame `inFrames`, up `holdFrames` frames later (at least 1).
    void tapKey(const std::string& key, int inFrames = 0, int holdFrames = 1);

    void pressButton(const std::string& name, int inFrames = 0);
    void releaseButton(const std::string& name, int inFrames = 0);

    void beginTouch(int finger, glm::vec2 position, int inFrames = 0);
    void moveTouch(int finger, glm::vec2 position, int inFrames = 0);
    void endTouch(int finger, glm::vec2 position, int inFrames = 0);

    void moveMouse(glm::vec2 position, int inFrames = 0);
    void pressMouse(int button, glm::vec2 position, int inFrames = 0);
    void releaseMouse(int button, glm::vec2 position, int inFrames = 0);
    // Moves the mouse there, presses in frame `inFrames` and releases the frame after.
    void click(glm::vec2 position, int button = 0, int inFrames = 0);

    void typeText(const std::string& chars, int inFrames = 0);

    // Frames still holding queued events.
    std::size_t pendingFrames() const { return frames_.size(); }
    void clear() { frames_.clear(); }

    // The cursor state last applied by the Input system (what a window would show).
    CursorLockMode cursorLock() const { return cursorLock_; }
    bool cursorVisible() const { return cursorVisible_; }
    // Rumbles asked for so far.
    int rumbles() const { return rumbles_; }

private:
    int rumbles_ = 0;
    std::deque<std::vector<InputEvent>> frames_;
    CursorLockMode cursorLock_ = CursorLockMode::None;
    bool cursorVisible_ = true;
};

}  // namespace nh
