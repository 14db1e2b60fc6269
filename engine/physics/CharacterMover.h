#pragma once
// A standing capsule moved by collide-and-slide: it never rotates, stops at walls,
// slides along them, climbs steps up to its step offset, walks up slopes up to its
// slope limit and reports the sides it touched. Gravity is the caller's business:
// a fall is a move with a downward part. The capsule is also a kinematic collider of
// the world, so rays, triggers and bodies see it.
#include "engine/physics/PhysicsWorld.h"

#include <functional>

namespace nh {

struct CharacterSettings {
    float radius = 0.5f;             // [> 0]
    float height = 2.f;              // caps included; at least 2 * radius
    glm::vec3 center{0.f};           // capsule centre relative to the position
    float stepOffset = 0.3f;         // highest step climbed without jumping
    float slopeLimit = 45.f;         // degrees; steeper surfaces act as walls
    float skinWidth = 0.08f;         // gap kept between the capsule and what it touches
    float minMoveDistance = 0.001f;  // shorter moves are not made
};

// One contact made during a move.
struct MoverHit {
    ColliderHandle collider;
    void* user = nullptr;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    glm::vec3 moveDirection{0.f};  // unit direction of the part of the move that met it
    float moveLength = 0.f;        // how far that part had travelled when it met it
    glm::vec3 moveVelocity{0.f};   // that part as it was asked for, over dt (what a pusher pushes with)
};

class CharacterMover {
public:
    using HitCallback = std::function<void(const MoverHit&)>;

    CharacterMover(PhysicsWorld& world, const CharacterSettings& settings, const glm::vec3& position,
                   int layer = 0, void* user = nullptr);
    ~CharacterMover();
    CharacterMover(const CharacterMover&) = delete;
    CharacterMover& operator=(const CharacterMover&) = delete;

    // Moves by delta over dt seconds [> 0] and returns the sides touched. The hit
    // callback then runs once for each collider touched, before velocity and flags take
    // the new move's values (a pusher sees the speed it came in with).
    CollisionFlags move(const glm::vec3& delta, float dt);

    const glm::vec3& position() const { return position_; }
    void setPosition(const glm::vec3& position);  // a teleport; no collision
    bool isGrounded() const { return any(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    const glm::vec3& velocity() const { return velocity_; }  // last move's displacement / dt

    const CharacterSettings& settings() const { return settings_; }
    void setSettings(const CharacterSettings& settings);
    void setHitCallback(HitCallback callback) { onHit_ = std::move(callback); }
    void setCollisionMask(LayerMask mask) { mask_ = mask; }  // what the capsule collides with
    LayerMask collisionMask() const { return mask_; }
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    ColliderHandle collider() const { return collider_; }
    PhysicsWorld& world() const { return world_; }

private:
    enum class Pass { Up, Side, Down };
    struct SlideResult {
        float travelled = 0.f;
        bool landed = false;  // stopped on a walkable surface
        bool steep = false;   // met a surface steeper than the slope limit from above
        float landingY = -1e30f;   // height of the contact it stopped on
        float lowestHitY = 1e30f;  // height of the lowest contact met
    };
    // One try at the whole move from the start position with the capsule lifted by `lift`.
    struct Attempt {
        glm::vec3 end{0.f};
        CollisionFlags flags = CollisionFlags::None;
        float sideways = 0.f;       // horizontal distance covered
        bool rejected = false;      // a lift that did not end on walkable ground within the step offset
        float sideHitY = 1e30f;     // lowest contact of the sideways pass
    };

    // The last move, while it left the capsule where it was (standing on the floor,
    // pressed into a corner): with nothing near it changed since, the same move from
    // the same place has the same outcome, and is not swept again. It holds while the
    // world's watch over the space around it (watch_) is armed.
    struct Rest {
        glm::vec3 at{0.f};
        glm::vec3 delta{0.f};
        float dt = 0.f;
        LayerMask mask;
        bool grounded = false;  // before the move: it decides whether a step is tried
        CollisionFlags flags = CollisionFlags::None;
        std::vector<MoverHit> hits;
    };

    bool restsAgain(const glm::vec3& delta, float dt) const;
    void reportHits();  // runs the hit callback over the move's contacts
    void keepRest(const glm::vec3& delta, float dt, bool wasGrounded, CollisionFlags flags);
    Attempt attempt(const glm::vec3& start, const glm::vec3& delta, float lift);
    SlideResult slide(const glm::vec3& motion, Pass pass, CollisionFlags& flags);
    float capsuleBottom(const glm::vec3& position) const;
    float groundBelow(const glm::vec3& position, float stepOffset) const;
    bool recoverFromPenetration();  // whether it had to push the capsule out
    glm::vec3 faceNormalBelow(const glm::vec3& point, const glm::vec3& sweepNormal) const;
    void syncCollider();
    ShapeDesc capsuleShape() const;

    PhysicsWorld& world_;
    CharacterSettings settings_;
    glm::vec3 position_{0.f};
    glm::vec3 velocity_{0.f};
    CollisionFlags flags_ = CollisionFlags::None;
    LayerMask mask_ = LayerMask::everything();
    bool enabled_ = true;
    float moveDt_ = 0.f;        // dt of the move under way
    float startGroundY_ = 0.f;  // ground under the capsule where the move started
    ColliderHandle collider_;
    HitCallback onHit_;
    std::vector<MoverHit> pendingHits_;  // contacts of the attempt under way
    std::vector<MoverHit> keptHits_;     // contacts of the best attempt so far
    Rest rest_;
    int watch_ = -1;  // the world's watch over the space the kept move depends on
};

}  // namespace nh
