#pragma once
// One raw input event as a backend delivers it for a frame. Positions are screen
// pixels with the origin at the bottom-left corner and y pointing up.
#include <glm/glm.hpp>

#include <string>

namespace nh {

struct InputEvent {
    enum class Kind {
        KeyDown,          // key: a key name ("e", "escape", "left shift", "up"...)
        KeyUp,
        MouseMove,        // position
        MouseButtonDown,  // button 0 left, 1 right, 2 middle; position
        MouseButtonUp,
        TouchBegin,       // finger, position
        TouchMove,
        TouchEnd,
        TouchCancel,
        ButtonDown,       // key holds a virtual button name ("Jump"), pressed by an on-screen control or a script
        ButtonUp,
        Text,             // key holds typed characters (UTF-8), for focused input fields
        MouseWheel,       // position.y: wheel steps, positive away from the user
        MouseDelta,       // position: motion of a captured mouse (x right, y up), in pixels
        PadButtonDown,    // key: a gamepad button name ("a", "start", "dpad left", "left trigger"...)
        PadButtonUp,
        PadAxis,          // key: "left x", "left y", "right x", "right y", "left trigger", "right trigger"; position.x: -1..1 (y up)
        PadConnected,     // a gamepad was plugged in (key: its name)
        PadDisconnected,
    };

    Kind kind = Kind::KeyDown;
    std::string key;
    int button = 0;
    int finger = 0;
    glm::vec2 position{0.f};

    static InputEvent keyDown(std::string k) { return {Kind::KeyDown, std::move(k)}; }
    static InputEvent keyUp(std::string k) { return {Kind::KeyUp, std::move(k)}; }
    static InputEvent mouseMove(glm::vec2 p) { return {Kind::MouseMove, {}, 0, 0, p}; }
    static InputEvent mouseDown(int b, glm::vec2 p) { return {Kind::MouseButtonDown, {}, b, 0, p}; }
    static InputEvent mouseUp(int b, glm::vec2 p) { return {Kind::MouseButtonUp, {}, b, 0, p}; }
    static InputEvent touchBegin(int f, glm::vec2 p) { return {Kind::TouchBegin, {}, 0, f, p}; }
    static InputEvent touchMove(int f, glm::vec2 p) { return {Kind::TouchMove, {}, 0, f, p}; }
    static InputEvent touchEnd(int f, glm::vec2 p) { return {Kind::TouchEnd, {}, 0, f, p}; }
    static InputEvent touchCancel(int f) { return {Kind::TouchCancel, {}, 0, f, {}}; }
    static InputEvent buttonDown(std::string name) { return {Kind::ButtonDown, std::move(name)}; }
    static InputEvent buttonUp(std::string name) { return {Kind::ButtonUp, std::move(name)}; }
    static InputEvent text(std::string chars) { return {Kind::Text, std::move(chars)}; }
    static InputEvent wheel(float steps) { return {Kind::MouseWheel, {}, 0, 0, {0.f, steps}}; }
    static InputEvent mouseDelta(glm::vec2 d) { return {Kind::MouseDelta, {}, 0, 0, d}; }
    static InputEvent padDown(std::string b) { return {Kind::PadButtonDown, std::move(b)}; }
    static InputEvent padUp(std::string b) { return {Kind::PadButtonUp, std::move(b)}; }
    static InputEvent padAxis(std::string axis, float v) { return {Kind::PadAxis, std::move(axis), 0, 0, {v, 0.f}}; }
    static InputEvent padConnected(std::string name) { return {Kind::PadConnected, std::move(name)}; }
    static InputEvent padDisconnected() { return {Kind::PadDisconnected, {}}; }
};

}  // namespace nh
