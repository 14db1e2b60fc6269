#pragma once
// What the bot does with the phone: a finger on the on-screen joystick, drags on
// the touch field, taps on widgets; and what it reads off the screen: whether a
// widget shows and the text it shows. Everything goes through the scripted input
// backend, so the game cannot tell the bot from a scenario's player.
#include <glm/glm.hpp>

#include <string>

namespace nh {
class World;
class SceneObject;
class Widget;
}  // namespace nh

namespace nh::autoplay {

class BotHands {
public:
    explicit BotHands(World& world) : world_(world) {}

    // Holds the joystick at this direction (each axis -1..1); zero lets go.
    void stick(glm::vec2 direction);
    // Presses the touch field, moves by `pixels` over the next frame, releases (3 frames).
    void drag(glm::vec2 pixels);
    // A tap on the widget's centre: down in the next frame, up in the one after.
    void tap(SceneObject& widget);

    // The object is active, its widgets enabled, its canvas shown and not faded out.
    static bool shows(const SceneObject* object);
    // The text a shown object displays ("" when it shows none).
    static std::string textOf(const SceneObject* object);

private:
    World& world_;
    bool stickHeld_ = false;
};

}  // namespace nh::autoplay
