/*
 * Walks a capsule character through small worlds of box colliders and checks where it ends, what
 * it reports touching and how fast it says it moves. Walker drives most tests: it picks a fall
 * speed from isGrounded, hands the mover one step's displacement, then steps the physics world by
 * the same time. Mover and world are thus advanced separately, and the mover changes position only
 * in its own move. At rest the character floats one skin width above the surface, so expected
 * heights are the surface plus that skin. Tests first let the character settle where they need it
 * grounded before the walk.
 */
#include "engine/physics/CharacterMover.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace nh {
namespace {

// Fifty moves make a second, so the loops below that count moves can be read as time: 100 moves
// are 2 s.
constexpr float kStep = 0.02f;

// The 2 m height includes both round ends: with the centre 1 m up, the capsule spans 0 to 2 m
// above the position. Settings not named here, such as the step offset and the skin width, keep
// their defaults.
CharacterSettings standing() {
    CharacterSettings s;
    s.radius = 0.5f;
    s.height = 2.f;
    s.center = {0.f, 1.f, 0.f};  // the position is at the feet
    return s;
}

// Takes half extents, not full sizes. Layer, body kind and trigger flag keep the defaults of
// ColliderDesc; tests that need others set them on the returned handle or fill in their own
// description.
ColliderHandle addBox(PhysicsWorld& w, const glm::vec3& center, const glm::vec3& half,
                      const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    ColliderDesc d;
    d.shape = ShapeDesc::box(half);
    d.position = center;
    d.rotation = rotation;
    return w.createCollider(d);
}

// Ground whose top face is y = 0.
ColliderHandle addGround(PhysicsWorld& w) { return addBox(w, {0, -0.5f, 0}, {50, 0.5f, 50}); }

// Walks like a first-person player: gravity while airborne, a small push down while grounded.
struct Walker {
    // Only referred to, so the mover has to outlive the walker.
    CharacterMover& mover;
    // Vertical speed in m/s, negative downwards, carried from one step to the next while airborne.
    float fallSpeed = 0.f;

    CollisionFlags step(const glm::vec3& horizontalVelocity) {
        // The reset to -1 keeps gravity from adding up on the ground and presses the capsule down
        // by 2 cm a move, so the ground is found again. In the air each step adds about 0.2 m/s:
        // the first one off a ledge falls at about 1.2 m/s.
        fallSpeed = mover.isGrounded() ? -1.f : fallSpeed - 9.81f * kStep;
        const glm::vec3 v{horizontalVelocity.x, fallSpeed, horizontalVelocity.z};
        // move takes a displacement, not a velocity: 2.5 m/s becomes 5 cm. The step length goes
        // along so that the mover can work out its own velocity.
        const CollisionFlags f = mover.move(v * kStep, kStep);
        // Stepped after the move, so bodies pushed in it get to travel and trigger events are
        // there for the caller to read.
        mover.world().step(kStep);
        return f;
    }
    void run(const glm::vec3& velocity, float seconds) {
        // The count is cut to whole steps: 3 s are 150 moves, 0.2 s are 10.
        for (int i = 0; i < int(seconds / kStep); ++i) step(velocity);
    }
};

// The first-person player's capsule: 1.8 m high, 0.3 m radius, feet at the position.
CharacterSettings player() {
    CharacterSettings s;
    s.radius = 0.3f;
    s.height = 1.8f;
    s.center = {0.f, 0.9f, 0.f};
    return s;
}

// Box by its lower and upper corners.
void addSolid(PhysicsWorld& w, const glm::vec3& lo, const glm::vec3& hi) { addBox(w, (lo + hi) * 0.5f, (hi - lo) * 0.5f); }

// A wall across the way at z = 1..1.2 with an opening `width` wide up to a lintel,
// and a threshold of `sill` metres in the opening (0: none).
std::function<void(PhysicsWorld&)> doorway(float width, float lintel, float sill = 0.f) {
    // Captured by value, because the function is kept in a test case and called after doorway has
    // returned.
    return [=](PhysicsWorld& w) {
        // The two side pieces reach out to x = -5 and 5 and the lintel fills up to 3 m, so the
        // opening is the only way through for a walk along z.
        addSolid(w, {-5, 0, 1}, {-width / 2, 3, 1.2f});
        addSolid(w, {width / 2, 0, 1}, {5, 3, 1.2f});
        addSolid(w, {-width / 2, lintel, 1}, {width / 2, 3, 1.2f});
        if (sill > 0.f) addSolid(w, {-width / 2, 0, 1}, {width / 2, sill, 1.2f});
    };
}

// Each case builds its obstacle in a new world and walks the same capsule at it for 3 s. Free of
// obstacles it would go from z = 0.3 to 7.8, so passing and being stopped are far apart.
TEST(CharacterMover, WalksThroughDoorwaysUpStepsAndSlopesOnlyWhereTheCapsuleFits) {
    enum Outcome { Passes, Stopped };
    struct Case {
        const char* what;
        std::function<void(PhysicsWorld&)> build;
        Outcome outcome;
        float startY = 0.f;  // above the floor; the capsule falls first when above 0
        // A negative value leaves the height unchecked, as for the slope, where it depends on how
        // far up the walk ends.
        float groundY = 0.f;  // where it stands at the end when it passes
        glm::vec3 velocity{0, 0, 2.5f};
    };
    // The step reaches back to z = 8, past the 7.8 a free walk can come to, so a character that
    // climbs it is still on top at the end.
    auto step = [](float h) { return [h](PhysicsWorld& w) { addSolid(w, {-5, 0, 1}, {5, h, 8}); }; };
    auto slope = [](float degrees) {
        return [degrees](PhysicsWorld& w) {  // a ramp rising along +z whose top face starts at z = 1
            // A positive turn about +x would tip the +z end down, hence the minus sign.
            const glm::quat tilt = glm::angleAxis(glm::radians(-degrees), glm::vec3(1, 0, 0));
            // The centre is solved so that the box's local point (0, 0.5, -5), the near edge of
            // its top face, lands at (0, 0, 1), flush with the floor.
            addBox(w, glm::vec3(0, 0, 1) - tilt * glm::vec3(0, 0.5f, -5), {5, 0.5f, 5}, tilt);
        };
    };
    // Widths are measured against the capsule's 0.6 m diameter: a gap of 0.55 stops it, 0.65 lets
    // it by. Steps and slopes are set on both sides of the mover's default limits: 0.3 m passes
    // and 0.32 does not, 40 degrees pass and 50 do not. Fields left out of a case keep the
    // defaults given in Case.
    const Case cases[] = {
        // 1.8 m plus the 0.08 m skin it floats on: 1.88 m of headroom, 2.08 m on a 0.2 m threshold.
        {"0.7 m doorway, lintel 1.85", doorway(0.7f, 1.85f), Stopped},
        {"0.8 m doorway, lintel 1.85", doorway(0.8f, 1.85f), Stopped},
        {"0.7 m doorway, lintel 1.9", doorway(0.7f, 1.9f), Passes},
        {"0.8 m doorway, lintel 1.9", doorway(0.8f, 1.9f), Passes},
        {"0.9 m doorway, lintel 1.9", doorway(0.9f, 1.9f), Passes},
        {"0.7 m doorway, lintel 2.1", doorway(0.7f, 2.1f), Passes},
        {"0.8 m doorway, lintel 2.1", doorway(0.8f, 2.1f), Passes},
        {"0.9 m doorway, lintel 2.1", doorway(0.9f, 2.1f), Passes},
        {"0.9 m doorway, lintel 2.4", doorway(0.9f, 2.4f), Passes},
        {"0.9 m doorway, lintel 1.85, threshold", doorway(0.9f, 1.85f, 0.2f), Stopped},
        {"0.9 m doorway, lintel 1.9, threshold", doorway(0.9f, 1.9f, 0.2f), Stopped},
        {"0.7 m doorway, lintel 2.1, threshold", doorway(0.7f, 2.1f, 0.2f), Passes},
        {"0.8 m doorway, lintel 2.1, threshold", doorway(0.8f, 2.1f, 0.2f), Passes},
        {"0.9 m doorway, lintel 2.1, threshold", doorway(0.9f, 2.1f, 0.2f), Passes},
        {"0.9 m doorway, lintel 2.4, threshold", doorway(0.9f, 2.4f, 0.2f), Passes},
        {"gap narrower than the capsule", doorway(0.55f, 2.4f), Stopped},
        {"gap a little wider than the capsule", doorway(0.65f, 2.4f), Passes},
        {"step just under the step offset", step(0.28f), Passes, 0.f, 0.28f},
        {"step at the step offset", step(0.3f), Passes, 0.f, 0.3f},
        {"step just over the step offset", step(0.32f), Stopped},
        {"slope under the limit", slope(40.f), Passes, 0.f, -1.f},
        {"slope over the limit", slope(50.f), Stopped},
        {"ceiling lower than the capsule", [](PhysicsWorld& w) { addSolid(w, {-5, 1.7f, 1}, {5, 3, 6}); }, Stopped},
        {"landing from a fall in front of a lintel", doorway(0.9f, 2.1f), Passes, 0.4f},
        {"walking into a corner",
         [](PhysicsWorld& w) {
             addSolid(w, {-5, 0, 1}, {5, 3, 1.2f});
             // Forms a corner with the wall at z = 1. The diagonal 1.77, 1.77 has a length of
             // about 2.5 m/s, the same pace as the other cases.
             addSolid(w, {0.5f, 0, -5}, {0.7f, 3, 1});
         },
         Stopped, 0.f, 0.f, {1.77f, 0, 1.77f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsWorld w;
        addGround(w);
        c.build(w);
        // Starts at the height it floats at, plus startY, with its front at z = 0.6, that is 0.4 m
        // before the obstacle.
        CharacterMover mover(w, player(), {0, c.startY + 0.08f, 0.3f});
        Walker walker{mover};
        // A case that starts in the air skips the settling, so that it is still falling as it
        // walks on. At startY = 0.4 the head is at 2.28 m, above the 2.1 m lintel it has to get
        // under.
        if (c.startY <= 0.f) walker.run({0, 0, 0}, 0.2f);
        walker.run(c.velocity, 3.f);
        const glm::vec3 at = mover.position();
        if (c.outcome == Passes) {
            // The walls end at z = 1.2, so at 2.5 the whole capsule is past them.
            EXPECT_GT(at.z, 2.5f) << "got through, to z = " << at.z;
            if (c.groundY >= 0.f) {
                EXPECT_NEAR(at.y, c.groundY + 0.08f, 0.03f);
            }
            EXPECT_TRUE(mover.isGrounded());
        } else {
            EXPECT_LT(at.z, 1.f) << "stays in front of the obstacle";
            EXPECT_LT(at.y, 0.2f) << "without climbing it";
            // The vertical part is masked out, leaving only the speed over the ground: walking on
            // against the obstacle must not make it jitter or creep.
            EXPECT_LT(glm::length(mover.velocity() * glm::vec3(1, 0, 1)), 0.05f) << "and rests there";
        }
        if (c.velocity.x > 0.f) {
            // The capsule's side at x + 0.3 against the wall face at x = 0.5, with 1 cm of slack.
            // Only the corner case moves in x.
            EXPECT_LE(at.x + 0.3f, 0.5f + 0.01f) << "never inside the side wall";
        }
    }
}

TEST(CharacterMover, WalksOffALedgeFallsAndLandsGrounded) {
    PhysicsWorld w;
    addGround(w);
    addBox(w, {-5, 1, 0}, {5, 1, 5});  // a platform 2 m high ending at x = 0
    // Starts 0.3 m above the platform's top and 2 m from its edge, so it has to land before it can
    // walk off.
    CharacterMover mover(w, standing(), {-2, 2.3f, 0});
    Walker walker{mover};
    walker.run({0, 0, 0}, 0.5f);
    ASSERT_TRUE(mover.isGrounded());
    EXPECT_NEAR(mover.position().y, 2.f + mover.settings().skinWidth, 0.02f);

    bool leftGround = false, landed = false;
    float lowestWhileFalling = 10.f;
    // At most 3 s. The edge is 1 s away at 2 m/s, which leaves ample time for the 2 m fall; the
    // loop ends at the landing.
    for (int i = 0; i < 150 && !landed; ++i) {
        const CollisionFlags f = walker.step({2, 0, 0});
        // A move without the Below flag is the sign of being airborne. Ground contact counts as a
        // landing only after such a move, since the walk begins with contact on the platform.
        if (!any(f, CollisionFlags::Below)) {
            leftGround = true;
            lowestWhileFalling = std::min(lowestWhileFalling, mover.position().y);
        } else if (leftGround) {
            landed = true;
        }
    }
    EXPECT_TRUE(leftGround);
    EXPECT_TRUE(landed);
    EXPECT_TRUE(mover.isGrounded());
    // Half a metre is the capsule's radius, so it landed clear of the platform and not on its
    // edge.
    EXPECT_GT(mover.position().x, 0.5f);
    EXPECT_NEAR(mover.position().y, mover.settings().skinWidth, 0.02f);
    EXPECT_GE(lowestWhileFalling, 0.f) << "never falls through the ground";
}

TEST(CharacterMover, SlidesAlongAWallItWalksIntoAtAnAngle) {
    PhysicsWorld w;
    addGround(w);
    addBox(w, {0, 1, 2.5f}, {20, 1, 0.5f});  // wall face at z = 2
    CharacterMover mover(w, standing(), {0, 0.1f, 0});
    Walker walker{mover};
    walker.run({0, 0, 0}, 0.2f);

    bool touchedSide = false;
    // The flags describe a single move, so the contact is gathered over all 100 of them.
    for (int i = 0; i < 100; ++i) touchedSide |= any(walker.step({3, 0, 3}), CollisionFlags::Sides);
    EXPECT_TRUE(touchedSide);
    EXPECT_LE(mover.position().z + 0.5f, 2.f) << "never inside the wall";
    EXPECT_GT(mover.position().z + 0.5f, 1.8f) << "pressed against it";
    // A free walk would cover 6 m in x in these 2 s, so 4 m leaves room for a little loss but not
    // for sticking to the wall.
    EXPECT_GT(mover.position().x, 4.f) << "the along-wall part of the move is kept";
    EXPECT_TRUE(mover.isGrounded());
    EXPECT_NEAR(mover.velocity().x, 3.f, 0.1f) << "velocity is the displacement over the step";
    // 3 m/s towards the wall is asked for at every move, yet the speed reported is near 0, because
    // it is measured from the way really gone.
    EXPECT_NEAR(mover.velocity().z, 0.f, 0.1f);
}

TEST(CharacterMover, ClimbsAStepUpToItsStepOffsetOnly) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    // The middle two heights lie close to either side of the step offset; the others are well
    // clear of it.
    for (const Case c : {Case{0.2f, true}, Case{0.29f, true}, Case{0.35f, false}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.stepHeight);
        PhysicsWorld w;
        addGround(w);
        addBox(w, {6, c.stepHeight / 2, 0}, {5, c.stepHeight / 2, 5});  // step face at x = 1
        CharacterMover mover(w, standing(), {-1, 0.1f, 0});
        Walker walker{mover};
        walker.run({0, 0, 0}, 0.2f);
        walker.run({2, 0, 0}, 2.f);
        if (c.climbs) {
            // Two seconds at 2 m/s from x = -1 end near x = 3, well onto the step that starts at
            // 1.
            EXPECT_GT(mover.position().x, 2.f);
            EXPECT_NEAR(mover.position().y, c.stepHeight + mover.settings().skinWidth, 0.03f);
            EXPECT_TRUE(mover.isGrounded());
        } else {
            EXPECT_LT(mover.position().x, 1.f) << "stays in front of the step face";
            EXPECT_NEAR(mover.position().y, mover.settings().skinWidth, 0.03f);
            // These are the flags of the last move, so it is still pressed against the face and
            // has not drifted off.
            EXPECT_TRUE(any(mover.collisionFlags(), CollisionFlags::Sides));
        }
    }
}

TEST(CharacterMover, WalksUpGentleSlopesAndIsStoppedBySteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{20.f, true}, Case{40.f, true}, Case{60.f, false}}) {
        SCOPED_TRACE(c.degrees);
        PhysicsWorld w;
        addGround(w);
        // A ramp rising along +x whose top face starts at (1, 0, 0).
        const glm::quat tilt = glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 0, 1));
        // Places the low end of the top face, local (-5, 0.5, 0), at (1, 0, 0), so the ramp meets
        // the ground without a step.
        addBox(w, glm::vec3(1, 0, 0) - tilt * glm::vec3(-5, 0.5f, 0), {5, 0.5f, 5}, tilt);
        CharacterMover mover(w, standing(), {-1, 0.1f, 0});
        Walker walker{mover};
        walker.run({0, 0, 0}, 0.2f);
        walker.run({2, 0, 0}, 2.f);
        if (c.climbs) {
            EXPECT_GT(mover.position().y, 0.8f);
            EXPECT_TRUE(mover.isGrounded());
        } else {
            // It may ride up a little where the round bottom meets the ramp, but gains no height
            // from two seconds of pushing.
            EXPECT_LT(mover.position().y, 0.35f);
            EXPECT_LT(mover.position().x, 1.f);
        }
    }
}

TEST(CharacterMover, JumpingIntoACeilingReportsAboveAndStopsBelowIt) {
    PhysicsWorld w;
    addGround(w);
    addBox(w, {0, 3, 0}, {5, 0.5f, 5});  // ceiling underside at y = 2.5
    CharacterMover mover(w, standing(), {0, 0.1f, 0});
    // One move of a whole metre, without gravity: the head starts at 2.1 m and would end at 3.1,
    // inside the ceiling, so the move has to be cut short at the underside less the skin.
    const CollisionFlags f = mover.move({0, 1.f, 0}, kStep);
    EXPECT_TRUE(any(f, CollisionFlags::Above));
    EXPECT_FALSE(any(f, CollisionFlags::Below));
    EXPECT_NEAR(mover.position().y + 2.f, 2.5f - mover.settings().skinWidth, 0.02f);
}

TEST(CharacterMover, HitCallbackLetsTheMoverPushARigidBody) {
    PhysicsWorld w;
    const ColliderHandle ground = addGround(w);
    ColliderDesc crate;
    crate.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
    // The crate stands on the ground between x = 1.5 and 2.5, with its near face 1 m from the
    // capsule's front.
    crate.position = {2, 0.5f, 0};
    crate.body = BodyKind::Dynamic;
    crate.mass = 1.f;
    const ColliderHandle box = w.createCollider(crate);
    CharacterMover mover(w, standing(), {0, 0.1f, 0});

    std::vector<MoverHit> boxHits;
    std::vector<glm::vec3> velocityAtHit;
    bool groundReported = false;
    // Called from within move, while the mover is still on its way. The lambda holds references to
    // locals of this test, which all live as long as the moves that call it.
    mover.setHitCallback([&](const MoverHit& hit) {
        groundReported |= hit.collider == ground;
        // The ground is reported through the same callback, so hits on anything but the crate are
        // dropped before the impulse.
        if (hit.collider != box || w.bodyKind(hit.collider) != BodyKind::Dynamic) return;
        boxHits.push_back(hit);
        velocityAtHit.push_back(mover.velocity());
        // An impulse of 0.5 on a mass of 1 kg adds 0.5 m/s per hit. The mover does not push the
        // body by itself here; the callback does it.
        w.applyImpulse(hit.collider, hit.moveDirection * 0.5f, hit.point);
    });
    Walker walker{mover};
    walker.run({3, 0, 0}, 2.f);

    EXPECT_TRUE(groundReported);
    ASSERT_FALSE(boxHits.empty());
    // The normal points from the crate towards the mover, against the direction of the move.
    EXPECT_NEAR(boxHits[0].normal.x, -1.f, 0.05f);
    EXPECT_NEAR(boxHits[0].moveDirection.x, 1.f, 1e-3f);
    // Read during the move, the velocity is not yet cut by the contact, so a callback can use it
    // to scale a push.
    EXPECT_NEAR(velocityAtHit[0].x, 3.f, 0.05f) << "the speed the mover came in with";
    EXPECT_GT(w.pose(box).position.x, 2.5f) << "the crate was pushed along";
    // Compares the capsule's front with the crate's near face, allowing 5 cm of overlap.
    EXPECT_LT(mover.position().x + 0.5f, w.pose(box).position.x - 0.5f + 0.05f) << "and never walked into";
}

TEST(CharacterMover, IsPushedOutOfAColliderThatMovedIntoIt) {
    PhysicsWorld w;
    addGround(w);
    CharacterMover mover(w, standing(), {0, 0.08f, 0});
    // This first move finds the ground with nothing else near, so the second one meets a changed
    // world.
    mover.move({0, -0.01f, 0}, kStep);
    // A door closes onto the capsule from +x.
    addBox(w, {0.9f, 1, 0}, {0.5f, 1, 1});
    // Asks only for 1 cm down, so all of the sideways shift comes from resolving the overlap. The
    // box's face is at x = 0.4 and the capsule reached 0.5: it has to give way by about 0.1 m.
    mover.move({0, -0.01f, 0}, kStep);
    EXPECT_LE(mover.position().x + 0.5f, 0.4f + 0.01f);
}

// A character standing still is not swept again while nothing near it changes;
// each change below happens after it has stood for a while, and its next moves
// must see it.
TEST(CharacterMover, AStandingCharacterSeesEveryChangeNearItAtItsNextMove) {
    using Change = std::function<void(PhysicsWorld&, ColliderHandle floor, CharacterMover&)>;
    struct Case {
        const char* name;
        // Run once between two moves. It gets the floor's handle and the mover, so it can alter
        // the world or the character's own mask.
        Change change;
        // Follows from the ground 3 m below the floor's top, or 1 m below when the floor is a
        // body. A floor 1 m thick that falls onto the lower ground has its top at -2, hence the
        // drop of 2.
        float drop;              // how far it ends below where it stood
        bool pushedOut = false;  // towards -x
        bool floorIsBody = false;  // a dynamic body, asleep on the ground 1 m below
    };
    // As the centre of a box of half width 0.5 its face is at x = 0.2, which is 0.3 m inside the
    // capsule's side at 0.5.
    const glm::vec3 intoTheCapsule{0.7f, 1, 0};
    const glm::quat level(1, 0, 0, 0);
    const std::vector<Case> cases = {
        {"floor destroyed", [](PhysicsWorld& w, ColliderHandle f, CharacterMover&) { w.destroyCollider(f); }, 3.f},
        {"floor disabled", [](PhysicsWorld& w, ColliderHandle f, CharacterMover&) { w.setEnabled(f, false); }, 3.f},
        {"floor lowered", [&](PhysicsWorld& w, ColliderHandle f, CharacterMover&) { w.setPose(f, {0, -1.f, 0}, level); },
         0.5f},
        {"floor moved to a layer the character ignores",
         [](PhysicsWorld& w, ColliderHandle f, CharacterMover&) { w.setLayer(f, 5); }, 3.f},
        {"floor made a trigger", [](PhysicsWorld& w, ColliderHandle f, CharacterMover&) { w.setTrigger(f, true); }, 3.f},
        {"floor shrunk away from under it",
         [&](PhysicsWorld& w, ColliderHandle f, CharacterMover&) {
             // Both calls are needed for the effect: the shape becomes small and the pose takes it
             // 3 m aside.
             w.setShape(f, ShapeDesc::box({0.2f, 0.5f, 0.2f}));
             w.setPose(f, {3, -0.5f, 0}, level);
         },
         3.f},
        {"the character's mask leaves the floor out",
         [](PhysicsWorld&, ColliderHandle, CharacterMover& m) { m.setCollisionMask(LayerMask::of({7})); }, 3.f},
        {"a box moved into the capsule",
         [&](PhysicsWorld& w, ColliderHandle, CharacterMover&) {
             // Made out of reach at x = 6 and then moved, so that it is the new pose and not the
             // creation that has to be noticed.
             const ColliderHandle b = addBox(w, {6, 1, 0}, {0.5f, 1, 1});
             w.setPose(b, intoTheCapsule, level);
         },
         0.f, true},
        {"a box made where the capsule is",
         [&](PhysicsWorld& w, ColliderHandle, CharacterMover&) { addBox(w, intoTheCapsule, {0.5f, 1, 1}); }, 0.f, true},
        {"the floor becomes a body and falls onto the ground, the character on it",
         [](PhysicsWorld& w, ColliderHandle f, CharacterMover&) { w.setBody(f, BodyKind::Dynamic, 10.f); }, 2.f},
        {"the floor, a sleeping body, is sent sliding away",
         [](PhysicsWorld& w, ColliderHandle f, CharacterMover&) { w.setLinearVelocity(f, {30, 0, 0}); }, 1.f, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        ColliderDesc floorDesc;
        floorDesc.shape = ShapeDesc::box({2, 0.5f, 2});
        floorDesc.position = {0, -0.5f, 0};
        if (c.floorIsBody) {
            floorDesc.body = BodyKind::Dynamic;
            floorDesc.mass = 10.f;
        }
        const ColliderHandle floor = w.createCollider(floorDesc);
        const float groundTop = c.floorIsBody ? -1.f : -3.f;
        const ColliderHandle ground = addBox(w, {0, groundTop - 0.5f, 0}, {50, 0.5f, 50});
        // The ground has a layer of its own, so a case can take the floor out of the mask and
        // still have something to land on.
        w.setLayer(ground, 7);
        CharacterMover mover(w, standing(), {0, 0.1f, 0});
        // Layer 0 takes in the floor, which keeps its default layer, and 7 the ground. Layer 5,
        // used by one case, is left out on purpose.
        mover.setCollisionMask(LayerMask::of({0, 7}));
        int floorHits = 0;
        mover.setHitCallback([&](const MoverHit& hit) { floorHits += hit.collider == floor; });
        Walker walker{mover};
        walker.run({0, 0, 0}, 3.f);  // long enough for a body to fall asleep
        ASSERT_TRUE(mover.isGrounded());
        const glm::vec3 rest = mover.position();
        // Drops the hits from settling, so the count below covers exactly the 20 moves that
        // follow.
        floorHits = 0;
        for (int i = 0; i < 20; ++i) walker.step({0, 0, 0});
        // Compared exactly: even a tiny drift at each move would add up for a character left
        // standing.
        EXPECT_EQ(mover.position(), rest) << "standing still";
        // Code that relies on the callback for what it stands on must go on hearing of it, even if
        // no sweep is made.
        EXPECT_EQ(floorHits, 20) << "the floor is reported at every move, kept or not";

        c.change(w, floor, mover);
        // The longest drop, 3 m starting at 1 m/s, takes about 0.7 s, so 1.5 s also cover the
        // landing.
        walker.run({0, 0, 0}, 1.5f);
        EXPECT_NEAR(mover.position().y, rest.y - c.drop, 0.1f);
        if (c.pushedOut) {
            // The overlap is 0.3 m, so being pushed out moves it by more than 0.2.
            EXPECT_LT(mover.position().x, rest.x - 0.2f);
        }
        EXPECT_TRUE(mover.isGrounded());
    }
}

TEST(CharacterMover, ItsCapsuleIsAColliderThatRaysAndTriggersSee) {
    PhysicsWorld w;
    addGround(w);
    int who = 0;
    // Puts the capsule on layer 9 and attaches the address of who, which is compared but not read;
    // ray hits and trigger events give it back.
    CharacterMover mover(w, standing(), {0, 0.1f, 0}, 9, &who);
    ColliderDesc volume;
    volume.shape = ShapeDesc::box({1, 1, 1});
    volume.position = {3, 1, 0};
    volume.isTrigger = true;
    const ColliderHandle trigger = w.createCollider(volume);

    // Only layer 9 is tested, so the hit can come from nothing but the capsule.
    const auto hit = w.raycast({-5, 1, 0}, {1, 0, 0}, 10.f, LayerMask::of({9}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user, &who);

    Walker walker{mover};
    int enters = 0;
    // One second at 3 m/s leads to about x = 3, the middle of the volume from x = 2 to 4: it goes
    // in once and does not come out.
    for (int i = 0; i < 50; ++i) {
        walker.step({3, 0, 0});
        for (const TriggerEvent& e : w.triggerEvents()) enters += e.trigger == trigger && e.otherUser == &who;
        // Cleared after each step, so an event already counted is not counted again at the next
        // one.
        w.clearTriggerEvents();
    }
    EXPECT_EQ(enters, 1);
}

}  // namespace
}  // namespace nh
