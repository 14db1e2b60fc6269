/*
 * Checks vector blending and stepping along with the scalar helpers beneath such motion. The
 * shared rule is that factors are clamped to 0..1 and a step never passes its target. Zero
 * lengths, equal ends and NaN must give a defined result, because these values feed positions and
 * angles frame after frame.
 */
#include "engine/math/Vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace nh::math;

void expectVec(const glm::vec3& actual, const glm::vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(Vectors, SlerpTurnsTheDirectionAndScalesTheLength) {
    // The sine and cosine of 45 degrees, which is half way between two perpendicular axes.
    const float h = std::sqrt(0.5f);
    expectVec(slerp({1, 0, 0}, {0, 0, 1}, 0.5f), {h, 0, h});
    // Length goes linearly from 2 to 4 while the direction turns by half of 90 degrees.
    const glm::vec3 mid = slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
    EXPECT_NEAR(glm::length(mid), 3.f, 1e-4f);
    expectVec(glm::normalize(mid), {h, 0, h});
    // A third of the way turns a third of the angle.
    const glm::vec3 third = slerp({1, 0, 0}, {0, 1, 0}, 1.f / 3.f);
    // A plain lerp would give atan(0.5), about 26.6 degrees, so this tells a true slerp from a
    // normalized blend.
    EXPECT_NEAR(std::atan2(third.y, third.x), glm::radians(30.f), 1e-4f);
}

TEST(Vectors, SlerpClampsTheFactor) {
    expectVec(slerp({1, 0, 0}, {0, 0, 3}, -2.f), {1, 0, 0});
    expectVec(slerp({1, 0, 0}, {0, 0, 3}, 5.f), {0, 0, 3});
    // A NaN factor counts as 0 and gives the start.
    expectVec(slerp({1, 0, 0}, {0, 0, 3}, std::numeric_limits<float>::quiet_NaN()), {1, 0, 0});
}

TEST(Vectors, SlerpHandlesParallelOppositeAndZeroVectors) {
    expectVec(slerp({1, 0, 0}, {3, 0, 0}, 0.5f), {2, 0, 0});
    // A zero vector has no direction, so the other one's is used and only the length is blended:
    // half way from 0 to 2 is 1.
    expectVec(slerp({0, 0, 0}, {2, 0, 0}, 0.5f), {1, 0, 0});
    expectVec(slerp({0, 4, 0}, {0, 0, 0}, 0.25f), {0, 3, 0});
    expectVec(slerp({0, 0, 0}, {0, 0, 0}, 0.5f), {0, 0, 0});
    // Opposite: half way is square to both, with the mean length.
    for (const glm::vec3 a : {glm::vec3{1, 0, 0}, glm::vec3{0, 2, 0}, glm::vec3{0, 0, -1}}) {
        // Opposite vectors do not define a plane to turn in, so only the right angle and the
        // length are checked, not which perpendicular was picked.
        const glm::vec3 mid = slerp(a, -a, 0.5f);
        EXPECT_FALSE(std::isnan(mid.x) || std::isnan(mid.y) || std::isnan(mid.z));
        EXPECT_NEAR(glm::dot(mid, a), 0.f, 1e-4f);
        EXPECT_NEAR(glm::length(mid), glm::length(a), 1e-4f);
        expectVec(slerp(a, -a, 1.f), -a);
    }
}

TEST(Vectors, RepeatedSlerpOfEulerTriplesSettlesOnTheGoal) {
    // A swinging door: each frame covers a share of what is left between two angle triples.
    glm::vec3 angles{10, 270, 0};
    const glm::vec3 goal{10, 180, 0};
    // Each frame covers 3/60 = 5% of the rest, so after 300 frames 0.95^300, about 2e-7, is left.
    // The triples are treated as plain vectors here, not as rotations.
    for (int frame = 0; frame < 300; ++frame) angles = slerp(angles, goal, 3.f / 60.f);
    expectVec(angles, goal, 1e-2f);
}

TEST(Vectors, MoveTowardsStepsAndStopsOnTheTarget) {
    EXPECT_FLOAT_EQ(moveTowards(0.f, 10.f, 3.f), 3.f);
    EXPECT_FLOAT_EQ(moveTowards(0.f, -10.f, 3.f), -3.f);
    // 9 + 3 would be 12, so the step is cut off at 10.
    EXPECT_FLOAT_EQ(moveTowards(9.f, 10.f, 3.f), 10.f);
    EXPECT_FLOAT_EQ(moveTowards(4.f, 10.f, -1.f), 4.f);
    // The target is 5 away, so a step of 2.5 covers half of each component.
    expectVec(moveTowards({0, 0, 0}, {0, 3, 4}, 2.5f), {0, 1.5f, 2});
    expectVec(moveTowards({0, 0, 0}, {0, 3, 4}, 5.f), {0, 3, 4});
    expectVec(moveTowards({1, 1, 1}, {1, 1, 1}, 0.f), {1, 1, 1});
    expectVec(moveTowards({0, 0, 0}, {0, 3, 4}, -1.f), {0, 0, 0});
}

TEST(Vectors, ScalarHelpersClampToTheUnitRange) {
    EXPECT_EQ(clamp01(-1.f), 0.f);
    EXPECT_EQ(clamp01(0.25f), 0.25f);
    EXPECT_EQ(clamp01(3.f), 1.f);
    EXPECT_EQ(clamp01(std::numeric_limits<float>::quiet_NaN()), 0.f);

    EXPECT_FLOAT_EQ(lerp(2.f, 4.f, 0.5f), 3.f);
    EXPECT_FLOAT_EQ(lerp(2.f, 4.f, 2.f), 4.f);
    EXPECT_FLOAT_EQ(lerp(2.f, 4.f, -2.f), 2.f);
    expectVec(lerp(glm::vec3{0, 0, 0}, glm::vec3{2, 4, 6}, 0.5f), {1, 2, 3});

    EXPECT_FLOAT_EQ(inverseLerp(2.f, 4.f, 3.f), 0.5f);
    // Reversed ends work as well: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(inverseLerp(4.f, 2.f, 3.5f), 0.25f);
    EXPECT_FLOAT_EQ(inverseLerp(2.f, 4.f, 9.f), 1.f);
    EXPECT_FLOAT_EQ(inverseLerp(2.f, 4.f, -9.f), 0.f);
    // Equal ends would divide by zero, so the result is defined as 0.
    EXPECT_FLOAT_EQ(inverseLerp(2.f, 2.f, 2.f), 0.f);
}

TEST(Vectors, ApproximatelyIsRelativeForLargeValuesAndAbsoluteForSmallOnes) {
    EXPECT_TRUE(approximately(1.f, 1.f + 1e-6f));
    EXPECT_FALSE(approximately(1.f, 1.001f));
    // The allowance grows with the values: a difference of 5 in a million is 5e-6 of the value and
    // passes, while 50 is 5e-5 and does not.
    EXPECT_TRUE(approximately(1e6f, 1e6f + 5.f));
    EXPECT_FALSE(approximately(1e6f, 1e6f + 50.f));
    EXPECT_TRUE(approximately(0.f, 5e-6f));
    EXPECT_FALSE(approximately(0.f, 1e-4f));
    EXPECT_FALSE(approximately(std::numeric_limits<float>::quiet_NaN(), 0.f));
    EXPECT_TRUE(approximately(glm::vec3{1, 2, 3}, glm::vec3{1, 2, 3.000001f}));
    // One component that differs is enough to fail the whole vector.
    EXPECT_FALSE(approximately(glm::vec3{1, 2, 3}, glm::vec3{1, 2.1f, 3}));
}

}  // namespace
