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
};

}  // namespace nh
