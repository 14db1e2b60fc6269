#pragma once
// The puzzle structure of a level as the bot reads it from the level's components:
// what can be used (items, switches, candles, notes, people), which doors there are
// and what opens each (an item ID or a keypad), the fuse box, the code digits and
// the order the keypad wants them in, the hiding places, the clowns and the way out.
// Nothing here is written for one level; rebuilt whenever the bot plans.
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace nh {
class World;
class SceneObject;
}  // namespace nh

namespace game {
class Door;
class CodeNumber;
}  // namespace game

namespace nh::autoplay {

enum class TargetKind { Pickup, Use, FuseBox, Keypad, Device };

struct UseTarget {
    SceneObject* object = nullptr;
    TargetKind kind = TargetKind::Use;
    int needsItem = -1;  // an item that must be current for the use to work
    int givesItem = -1;  // the item a pickup gives
    glm::vec3 aimPoint{0.f};  // the centre of its collider
};

struct DoorInfo {
    SceneObject* object = nullptr;
    game::Door* door = nullptr;
    // The closed panel across the doorway, on the floor plane (x, z).
    glm::vec2 a{0.f}, b{0.f};
    glm::vec3 aimPoint{0.f};
    SceneObject* keypad = nullptr;  // opened by this keypad rather than an item
};

struct CodeDigit {
    Ref<game::CodeNumber> display;  // empty once it is gone
    SceneObject* keypad = nullptr;  // the keypad this digit belongs to
    int order = 0;                  // place in that keypad's code, 0 first
    // The digit painted now, or nothing while it is not shown.
    std::optional<int> painted() const;
    glm::vec3 position() const;
    glm::vec3 facing() const;  // the side it is painted on
};

struct HidingSpot {
    SceneObject* object = nullptr;
    glm::vec3 inside{0.f};  // the centre of the volume to stand in
};

struct LevelModel {
    std::vector<UseTarget> targets;
    std::vector<DoorInfo> doors;
    std::vector<CodeDigit> digits;
    std::vector<HidingSpot> hidingSpots;
    std::vector<Ref<SceneObject>> clowns;    // active or not; empty once gone
    std::vector<glm::vec3> clownSlots;       // where clowns come in
    std::optional<glm::vec3> exit;           // the trigger that ends the level
    std::optional<glm::vec3> playerStart;

    static LevelModel read(World& world);
    // The doors whose closed panel crosses the segment from p to q (floor plane).
    std::vector<const DoorInfo*> doorsCrossing(const glm::vec3& p, const glm::vec3& q) const;
    const DoorInfo* doorOf(const SceneObject* object) const;
};

// Centre of an object's first collider in world space (its position without one).
glm::vec3 colliderCentre(const SceneObject& object);

}  // namespace nh::autoplay
