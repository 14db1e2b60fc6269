#pragma once
// The input system: touches, mouse, keys, virtual buttons and axes, and the cursor.
// It polls its backend in the frame's input phase; every "down this frame" and
// "up this frame" query then holds for the whole frame, until the next poll.
//
// Key names are lower case: letters and digits ("e", "w", "1"), "space", "escape",
// "return", "backspace", "tab", "left shift", "right shift", "left ctrl",
// "up", "down", "left", "right". Queries take any case.
//
// Virtual buttons map names to keys ("Jump" = space, "Cancel" = escape,
// "Submit" = return) and can also be pressed directly (InputEvent::ButtonDown).
// Axes give -1..1 from a negative and a positive key set:
// "Horizontal" = a/left and d/right, "Vertical" = s/down and w/up.
//
// Gamepad buttons and axes have names of their own ("a", "b", "x", "y", "back",
// "start", "left shoulder", "right shoulder", "dpad up"..., "left trigger" and
// "right trigger" as buttons past half travel; axes "left x", "left y", "right x",
// "right y" with y up). The device used last (keyboard and mouse, gamepad or
// touch) lets prompts show the control the player is holding.
#include "engine/core/EngineSystem.h"
#include "engine/input/InputBackend.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace nh {

class ScriptedInputBackend;

enum class InputDevice { KeyboardMouse, Gamepad, Touch };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};
    glm::vec2 deltaPosition{0.f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// A press or release of a pointer in this frame (for the UI system's routing).
struct PointerChange {
    enum class Kind { Down, Up, Move } kind = Kind::Down;
    int pointerId = -1;  // -1 the left mouse button; the finger id for a touch
    glm::vec2 position{0.f};
};

class Input : public EngineSystem {
public:
    explicit Input(World& world);
    SystemOrder order() const override { return SystemOrder::Input; }
    ~Input() override;

    // ---- Backend ----
    // Without a backend set, a scripted one is made on first use.
    void setBackend(std::unique_ptr<InputBackend> backend);
    InputBackend& backend();
    // The scripted backend, installed in place of any other if needed.
    ScriptedInputBackend& scripted();

    // ---- Keys ----
    // Whether a keyboard can produce this key name (a printable character, or a named key
    // such as "left shift"); aliases such as "esc" count.
    static bool isKeyName(const std::string& key);
    bool getKey(const std::string& key) const;      // held (including the frame it went down)
    bool getKeyDown(const std::string& key) const;  // went down this frame
    bool getKeyUp(const std::string& key) const;    // went up this frame
    bool anyKey() const;
    bool anyKeyDown() const;

    // ---- Virtual buttons and axes ----
    bool getButton(const std::string& name) const;
    bool getButtonDown(const std::string& name) const;
    bool getButtonUp(const std::string& name) const;
    // -1, 0 or 1 from the axis keys (both held: 0); unknown axes give 0 with one warning.
    float getAxis(const std::string& name) const;
    float getAxisRaw(const std::string& name) const { return getAxis(name); }
    // Replaces a button's keys ({} leaves it pressable only directly).
    void defineButton(const std::string& name, std::vector<std::string> keys);
    void defineAxis(const std::string& name, std::vector<std::string> negativeKeys,
                    std::vector<std::string> positiveKeys);

    // ---- Mouse ----
    glm::vec2 mousePosition() const { return mousePosition_; }
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;

    // Wheel steps this frame (positive away from the user).
    float mouseWheel() const { return wheel_; }
    // Motion of the captured mouse this frame (cursor locked), pixels, x right, y up.
    glm::vec2 lookDelta() const { return lookDelta_; }

    // ---- Gamepad ----
    bool gamepadConnected() const { return padConnected_; }
    // Whether any key or gamepad button is held, went down or went up this frame.
    bool anyKeyOrPadButtonHeld() const { return !held_.empty() || !padHeld_.empty(); }
    bool anyKeyOrPadButtonDown() const { return !down_.empty() || !padDown_.empty(); }
    bool anyKeyOrPadButtonUp() const { return !up_.empty() || !padUp_.empty(); }
    bool getPadButton(const std::string& button) const { return padHeld_.count(button) != 0; }
    bool getPadButtonDown(const std::string& button) const { return padDown_.count(button) != 0; }
    bool getPadButtonUp(const std::string& button) const { return padUp_.count(button) != 0; }
    // -1..1 (triggers 0..1); 0 for an unknown axis or without a gamepad.
    float padAxis(const std::string& axis) const;
    // A short rumble on the gamepad (nothing without one).
    void rumble(float strength, float seconds);

    // Keys and gamepad buttons that went down this frame (for rebinding).
    const std::set<std::string>& keysDown() const { return down_; }
    const std::set<std::string>& padButtonsDown() const { return padDown_; }

    // The device of the last press, move or touch.
    InputDevice lastDevice() const { return lastDevice_; }

    // ---- Touches ----
    // Fingers in contact, in the order they touched; a finger that ended or was
    // cancelled stays listed for the frame it left, with that phase.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The touch at `index`; a default Touch (with a warning) when out of range.
    Touch getTouch(int index) const;
    const Touch* findTouch(int fingerId) const;

    // ---- Text typed this frame (for focused input fields) ----
    const std::string& inputString() const { return text_; }

    // ---- Cursor ----
    CursorLockMode cursorLockState() const { return lockMode_; }
    void setCursorLockState(CursorLockMode mode);
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible);

    // Pointer presses, moves and releases of this frame, in order.
    const std::vector<PointerChange>& pointerChanges() const { return pointerChanges_; }

    // Applies events at once as if polled (the input phase still polls the backend).
    void feed(const std::vector<InputEvent>& events);

    void onInput(World& world) override;

private:
    void beginFrame();
    void apply(const InputEvent& e);
    static std::string normalise(const std::string& key);
    bool anyHeld(const std::vector<std::string>& keys) const;
    bool anyDown(const std::vector<std::string>& keys) const;
    bool anyUp(const std::vector<std::string>& keys) const;

    std::unique_ptr<InputBackend> backend_;
    std::vector<InputEvent> events_;

    std::set<std::string> held_, down_, up_;
    std::set<std::string> buttonsHeld_, buttonsDown_, buttonsUp_;  // pressed directly
    std::map<std::string, std::vector<std::string>> buttonKeys_;
    std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> axes_;
    mutable std::set<std::string> warnedAxes_;

    glm::vec2 mousePosition_{0.f}, mouseDelta_{0.f};
    bool mouseHeld_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    bool mouseUp_[3] = {false, false, false};

    float wheel_ = 0.f;
    glm::vec2 lookDelta_{0.f};
    bool padConnected_ = false;
    std::set<std::string> padHeld_, padDown_, padUp_;
    std::map<std::string, float> padAxes_;
    InputDevice lastDevice_ = InputDevice::KeyboardMouse;

    std::vector<Touch> touches_;
    std::string text_;
    std::vector<PointerChange> pointerChanges_;

    CursorLockMode lockMode_ = CursorLockMode::None;
    bool cursorVisible_ = true;
};

}  // namespace nh
