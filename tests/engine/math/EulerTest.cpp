#include "engine/math/Euler.h"
#include "engine/math/Rotations.h"
#include "engine/math/Vectors.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using nh::math::fromEuler;
using nh::math::toEuler;
using nh::math::wrapDegrees;

void expectVec(const glm::vec3& actual, const glm::vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(Euler, AxesFollowTheWorldConventions) {
    // Positive yaw turns forward to the right, positive pitch tilts it down,
    // positive roll turns right upwards.
    expectVec(fromEuler({0, 90, 0}) * nh::math::kForward, nh::math::kRight);
    expectVec(fromEuler({90, 0, 0}) * nh::math::kForward, -nh::math::kUp);
    expectVec(fromEuler({0, 0, 90}) * nh::math::kRight, nh::math::kUp);
}

TEST(Euler, AppliesZThenXThenY) {
    // Right, rolled up by z, is then pitched by x onto forward, then yawed by y onto right.
    expectVec(fromEuler({90, 0, 90}) * nh::math::kRight, nh::math::kForward);
    expectVec(fromEuler({90, 90, 90}) * nh::math::kRight, nh::math::kRight);
    const glm::quat expected = fromEuler({0, 30, 0}) * fromEuler({20, 0, 0}) * fromEuler({0, 0, 10});
    EXPECT_LT(nh::math::angleBetween(fromEuler({20, 30, 10}), expected), 1e-3f);
}

TEST(Euler, ReadsBackTheAnglesItWasBuiltFrom) {
    const glm::vec3 cases[] = {
        {0, 0, 0}, {10, 20, 30}, {45, 135, 225}, {300, 10, 350}, {80, 200, 5},
        {271, 90, 180}, {89.5f, 40, 10}, {270.5f, 40, 10},  // close to straight down / up
    };
    for (const glm::vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << "angles " << e.x << " " << e.y << " " << e.z);
        expectVec(toEuler(fromEuler(e)), e, 2e-3f);
    }
}

TEST(Euler, ReadBackLiesInZeroTo360) {
    expectVec(toEuler(fromEuler({-30, -45, -10})), {330, 315, 350}, 1e-3f);
    expectVec(toEuler(fromEuler({0, 720 + 15, 0})), {0, 15, 0}, 1e-3f);
    for (float y = -720; y <= 720; y += 7.5f) {
        const glm::vec3 e = toEuler(fromEuler({y / 3, y, y / 2}));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.f);
            EXPECT_LT(e[i], 360.f);
        }
    }
}

TEST(Euler, StraightUpOrDownPutsTheWholeTurnIntoY) {
    // At the pole y and z turn about the same axis; the rotation must survive the
    // round trip even though the split between them cannot.
    for (const glm::vec3 e : {glm::vec3{90, 30, 20}, glm::vec3{-90, 30, 20}, glm::vec3{89.999f, 120, 45}}) {
        SCOPED_TRACE(testing::Message() << "angles " << e.x << " " << e.y << " " << e.z);
        const glm::vec3 back = toEuler(fromEuler(e));
        EXPECT_LT(nh::math::angleBetween(fromEuler(back), fromEuler(e)), 0.05f);
    }
    const glm::vec3 exact = toEuler(fromEuler({90, 30, 20}));
    EXPECT_NEAR(exact.z, 0.f, 1e-3f);
}

TEST(Euler, ZeroOrNonUnitQuaternionsReadSafely) {
    expectVec(toEuler(glm::quat(0, 0, 0, 0)), {0, 0, 0});
    const glm::quat q = fromEuler({10, 20, 30});
    expectVec(toEuler(q * 3.f), {10, 20, 30}, 1e-3f);
}

TEST(Euler, WrapDegreesMapsIntoZeroTo360) {
    const struct {
        float in, out;
    } cases[] = {{0, 0}, {360, 0}, {-360, 0}, {720.5f, 0.5f}, {-0.5f, 359.5f}, {359.5f, 359.5f}, {-725, 355}};
    for (const auto& c : cases) EXPECT_NEAR(wrapDegrees(c.in), c.out, 1e-4f) << c.in;
    // A tiny negative angle must not come back as 360.
    const float w = wrapDegrees(-1e-7f);
    EXPECT_GE(w, 0.f);
    EXPECT_LT(w, 360.f);
    EXPECT_FALSE(std::signbit(wrapDegrees(-0.f)));
}

}  // namespace
