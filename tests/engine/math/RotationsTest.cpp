/*
 * Checks the quaternion helpers: measuring, stepping, aiming and blending rotations, with angles
 * in degrees. angleBetween() is tested first because most later tests use it as their ruler.
 * Comparing by angle rather than by component matters since q and -q are the same rotation.
 * Degenerate input must give the identity or another unit rotation, so that no NaN reaches a
 * transform.
 */
#include "engine/math/Euler.h"
#include "engine/math/Rotations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace nh::math;

// glm's constructor takes w first, so this is the rotation that turns nothing.
const glm::quat kIdentity(1, 0, 0, 0);

void expectVec(const glm::vec3& actual, const glm::vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

bool isUnit(const glm::quat& q) { return std::abs(glm::length(q) - 1.f) < 1e-4f; }

TEST(Rotations, AngleBetweenIsTheShorterTurnInDegrees) {
    EXPECT_NEAR(angleBetween(kIdentity, angleAxis(30, kUp)), 30.f, 1e-3f);
    // Turning 270 degrees one way equals turning 90 the other way, and the shorter turn is
    // reported.
    EXPECT_NEAR(angleBetween(kIdentity, angleAxis(270, kUp)), 90.f, 1e-3f);
    EXPECT_NEAR(angleBetween(kIdentity, angleAxis(180, kRight)), 180.f, 1e-3f);
    EXPECT_NEAR(angleBetween(fromEuler({0, 10, 0}), fromEuler({0, 350, 0})), 20.f, 1e-3f);
    // q and -q are the same rotation.
    const glm::quat q = fromEuler({10, 20, 30});
    EXPECT_NEAR(angleBetween(q, -q), 0.f, 1e-3f);
    // Small angles stay accurate (callers stop within a degree of a goal).
    EXPECT_NEAR(angleBetween(q, q * angleAxis(0.05f, kUp)), 0.05f, 2e-3f);
}

TEST(Rotations, RotateTowardsStepsByAtMostTheGivenAngle) {
    const glm::quat goal = angleAxis(90, kUp);
    const glm::quat step = rotateTowards(kIdentity, goal, 10);
    EXPECT_NEAR(angleBetween(kIdentity, step), 10.f, 1e-3f);
    EXPECT_NEAR(angleBetween(step, goal), 80.f, 1e-3f);
    EXPECT_TRUE(isUnit(step));

    // A step as large as the remaining angle, or larger, lands on the goal without overshooting.
    EXPECT_LT(angleBetween(rotateTowards(kIdentity, goal, 90.f), goal), 1e-3f);
    EXPECT_LT(angleBetween(rotateTowards(kIdentity, goal, 500.f), goal), 1e-3f);
    // A negative step does not turn away from the goal; the rotation stays where it is.
    EXPECT_NEAR(angleBetween(rotateTowards(kIdentity, goal, -5.f), kIdentity), 0.f, 1e-4f);
    EXPECT_NEAR(angleBetween(rotateTowards(goal, goal, 0.f), goal), 0.f, 1e-4f);
}

TEST(Rotations, RotateTowardsTakesTheShorterWay) {
    // From yaw 10 to yaw 350 the short way goes down through 0.
    const glm::quat r = rotateTowards(fromEuler({0, 10, 0}), fromEuler({0, 350, 0}), 5.f);
    // The short way is 20 degrees long, so a step of 5 goes from 10 to 5. The long way would have
    // given 15.
    EXPECT_NEAR(toEuler(r).y, 5.f, 1e-3f);
}

TEST(Rotations, RotateTowardsConvergesAtConstantSpeed) {
    glm::quat q = kIdentity;
    const glm::quat goal = fromEuler({0, 135.5f, 0});
    // 30 steps of 2 degrees make 60, wherever the goal lies beyond that.
    for (int frame = 0; frame < 30; ++frame) q = rotateTowards(q, goal, 2.f);
    EXPECT_NEAR(angleBetween(kIdentity, q), 60.f, 1e-2f);
    // These bring the total to 68 steps. After 67 the turn is at 134 degrees, and the last step
    // covers only the remaining 1.5.
    for (int frame = 0; frame < 38; ++frame) q = rotateTowards(q, goal, 2.f);
    EXPECT_LT(angleBetween(q, goal), 1e-3f);  // 135.5 degrees need 68 steps of 2
}

TEST(Rotations, LookRotationTurnsForwardOntoTheDirection) {
    // Several of these are not of unit length, and only their direction may count.
    const glm::vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 0}, {-3, -2, 5}, {0, 0, 2}};
    for (const glm::vec3& d : dirs) {
        SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
        const glm::quat q = lookRotation(d, kUp);
        EXPECT_TRUE(isUnit(q));
        expectVec(q * kForward, glm::normalize(d));
        // The rotated right axis stays level, so the view does not roll.
        EXPECT_NEAR((q * kRight).y, 0.f, 1e-4f);
        // Together with the level right axis this rules out a view that is upside down.
        EXPECT_GT((q * kUp).y, 0.f);
    }
    expectVec(toEuler(lookRotation({0, 0, -1})), {0, 180, 0}, 1e-3f);
    expectVec(toEuler(lookRotation({1, 0, 0})), {0, 90, 0}, 1e-3f);
}

TEST(Rotations, LookRotationHandlesDegenerateInput) {
    // The fallback is compared exactly because it is the identity itself, not a computed rotation
    // close to it.
    EXPECT_EQ(lookRotation({0, 0, 0}), kIdentity);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(lookRotation({nan, 0, 1}), kIdentity);
    // Straight up or a zero up: still looks along the direction, no NaN.
    for (const glm::quat q : {lookRotation({0, 1, 0}, kUp), lookRotation({0, -2, 0}, kUp),
                              lookRotation({1, 0, 0}, {0, 0, 0})}) {
        EXPECT_TRUE(isUnit(q));
    }
    expectVec(lookRotation({0, 1, 0}, kUp) * kForward, kUp);
    expectVec(lookRotation({0, -2, 0}, kUp) * kForward, -kUp);
    expectVec(lookRotation({1, 0, 0}, {0, 0, 0}) * kForward, kRight);
}

TEST(Rotations, FromToRotationTakesOneDirectionOntoAnother) {
    expectVec(fromToRotation(kForward, kRight) * kForward, kRight);
    expectVec(fromToRotation({0, 0, 3}, {0, -2, 0}) * kForward, -kUp);
    // For opposite directions the cross product is zero and gives no axis to turn about, so some
    // perpendicular axis has to be chosen. Only the resulting direction is checked, as many axes
    // are equally right.
    expectVec(fromToRotation(kRight, -kRight) * kRight, -kRight);
    expectVec(fromToRotation(kUp, -kUp) * kUp, -kUp);
    EXPECT_EQ(fromToRotation({0, 0, 0}, kUp), kIdentity);
}

TEST(Rotations, InterpolationsClampTheFactorAndTakeTheShorterWay) {
    const glm::quat a = fromEuler({0, 20, 0});
    const glm::quat b = fromEuler({0, 80, 0});
    // Both functions have the same signature, so one loop holds them to the same rules.
    for (auto interp : {&nlerp, &slerp}) {
        EXPECT_NEAR(angleBetween(interp(a, b, -1.f), a), 0.f, 1e-3f);
        EXPECT_NEAR(angleBetween(interp(a, b, 0.f), a), 0.f, 1e-3f);
        EXPECT_NEAR(angleBetween(interp(a, b, 1.f), b), 0.f, 1e-3f);
        EXPECT_NEAR(angleBetween(interp(a, b, 7.f), b), 0.f, 1e-3f);
        // Half of the 60 degrees between them is 30, and 20 + 30 = 50. By symmetry nlerp is exact
        // at the middle too.
        EXPECT_NEAR(toEuler(interp(a, b, 0.5f)).y, 50.f, 1e-2f);
        // -b is the same rotation as b; the path must not go the long way round.
        EXPECT_NEAR(toEuler(interp(a, -b, 0.5f)).y, 50.f, 1e-2f);
        // The input is four times too long, yet the result must still be a unit quaternion.
        EXPECT_TRUE(isUnit(interp(a, b * 4.f, 0.3f)));
    }
}

TEST(Rotations, SlerpTurnsAtConstantSpeedWhileNlerpDoesNot) {
    const glm::quat b = angleAxis(160, kUp);
    EXPECT_NEAR(angleBetween(kIdentity, slerp(kIdentity, b, 0.25f)), 40.f, 1e-2f);
    // nlerp blends along the straight chord and then normalizes, so it lags early in a wide turn:
    // a quarter of 160 degrees gives about 34.5 instead of 40.
    EXPECT_GT(std::abs(angleBetween(kIdentity, nlerp(kIdentity, b, 0.25f)) - 40.f), 1.f);
}

TEST(Rotations, AngleAxisUsesDegreesAndAnyAxisLength) {
    // The axis has length 5, and only its direction may affect the result.
    expectVec(angleAxis(90, {0, 5, 0}) * kForward, kRight);
    EXPECT_EQ(angleAxis(45, {0, 0, 0}), kIdentity);
}

}  // namespace
