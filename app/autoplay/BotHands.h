#pragma once
// What the bot does with the phone: a finger on the on-screen joystick, drags on
// the touch field, taps on widgets; and what it reads off the screen: whether a
// widget shows and the text it shows. Everything goes through the scripted input
// backend, so the game cannot tell the bot from a scenario's player.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace nh {
class World;
class SceneObject;
class Widget;
}  // namespace nh

namespace nh::autoplay {

// Every input the hands give, as scenario steps (`stick`, `drag`, `tap`) with the
// frames between them, so that `nighthouse run` of the steps gives the game the
// same input in the same frames.
struct InputRecord {
    std::vector<std::string> steps;  // "stick: [0, 1]", "frames: 12", ...
    std::int64_t lastFrame = 0;      // the frame of the last step written

    void add(World& world, std::string step);
    // The frames run since the last step (so that a replay ends where the run did).
    void finish(World& world);
};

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

    // From now on every input is also written to `record` (null stops it).
    void recordTo(InputRecord* record) { record_ = record; }
    // A widget's path as a scenario names it (with its scene when not the active one).
    std::string pathOf(const SceneObject& widget) const;

private:
    World& world_;
    InputRecord* record_ = nullptr;
    bool stickHeld_ = false;
    glm::vec2 stickAt_{0.f};
};

}  // namespace nh::autoplay
