#pragma once
// Plain types shared by the physics world, its queries and the character mover.
#include "engine/core/LayerMask.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <compare>
#include <cstdint>
#include <vector>

namespace nh {

// Layers are 0..31; a query or a mover sees only colliders whose layer is in its LayerMask.
inline constexpr int kLayerCount = 32;

// Refers to one collider of a PhysicsWorld; stale once the collider is destroyed.
struct ColliderHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no collider

    bool valid() const { return generation != 0; }
    explicit operator bool() const { return valid(); }
    auto operator<=>(const ColliderHandle&) const = default;
};

// Whether a query reports trigger volumes.
enum class QueryTriggers { Collide, Ignore };

enum class ShapeType { Box, Sphere, Capsule, Mesh };

// A collision shape in the collider's own frame. Capsules stand along y; their
// height includes both caps. Meshes are triangle lists (three indices each).
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.f;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    static ShapeDesc box(const glm::vec3& halfExtents);
    static ShapeDesc sphere(float radius);
    static ShapeDesc capsule(float radius, float height);
    static ShapeDesc mesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
};

// Static: never moves by itself (may be placed by its owner). Kinematic: moved by its
// owner, pushes dynamic bodies. Dynamic: moved by the simulation (gravity, impulses).
enum class BodyKind { Static, Kinematic, Dynamic };

struct ColliderDesc {
    ShapeDesc shape;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    int layer = 0;                 // [0, 31]
    bool isTrigger = false;
    BodyKind body = BodyKind::Static;
    float mass = 1.f;              // dynamic bodies only; [> 0]
    void* user = nullptr;          // opaque to the world; handed back in hits and events
};

struct Pose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

struct QueryHit {
    ColliderHandle collider;
    void* user = nullptr;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
};

// Sides of a character touched during one move; values combine as bits.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(std::uint8_t(a) | std::uint8_t(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool any(CollisionFlags f, CollisionFlags bits) { return (std::uint8_t(f) & std::uint8_t(bits)) != 0; }

// One change of a trigger pair. `trigger` is a trigger volume; `other` may be one too.
struct TriggerEvent {
    enum class Kind { Enter, Leave };
    Kind kind = Kind::Enter;
    ColliderHandle trigger;
    ColliderHandle other;
    void* triggerUser = nullptr;
    void* otherUser = nullptr;
};

}  // namespace nh
