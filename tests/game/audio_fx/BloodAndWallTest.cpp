/*
 * Steps a simulated world and compares the fields of two blood effects, and the shader values they
 * write, with figures worked out by hand. A pool spreads at a falling rate, then fades and removes
 * its object. A wall streak runs down along a sine, dries, fades and removes its root. The fixture
 * adds the renderer first and the effect second, then sets the effect's fields before any frame
 * runs, because the first frame already reads the material and takes a step. The effects write to
 * their renderer's own material instance, so checks read that instance and the shared material is
 * expected to stay unchanged.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio_fx/BloodPoolControl.h"
#include "game/audio_fx/WallDripper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace game {
namespace {

// The length of one simulated frame at the world's default rate. Expectations built on it hold
// only while a test leaves that rate alone.
constexpr float kDt = 1.f / 60.f;

// These are starting values: in its first frame the pool takes its size, both depths and its fade
// amount from them.
nh::MaterialRef poolMaterial(float meshScale, float depth1, float depth2, float fade) {
    auto m = nh::Material::make("blood_pool", "blood_pool");
    m->setFloat("_MeshScale", meshScale);
    m->setFloat("_Depth1", depth1);
    m->setFloat("_Depth2", depth2);
    m->setFloat("_Fade", fade);
    return m;
}

// An offset of -1 is where the run starts; it ends near -0.05.
nh::MaterialRef streakMaterial() {
    auto m = nh::Material::make("blood_streak", "blood_streak");
    m->setFloat("_YOffset", -1.f);
    m->setFloat("_BloodDrying", 0.f);
    m->setFloat("_Fade", 0.f);
    return m;
}

struct BloodEffects : ::testing::Test {
    BloodEffects() { world.createScene("level"); }

    // An object with a renderer (sharing `shared`) and a component whose fields `setup` sets.
    template <typename T, typename Setup>
    T& effect(const char* name, nh::MaterialRef shared, Setup setup, nh::SceneObject* parent = nullptr) {
        nh::SceneObject& o = world.createObject(name, parent);
        // A null material means that no renderer is added at all, which is how the bare objects of
        // the warning test are made.
        if (shared) o.addComponent<nh::MeshRenderer>().setSharedMaterial(std::move(shared));
        auto& c = o.addComponent<T>();
        setup(c);
        return c;
    }
    // Yields the renderer's own material, not the shared one. The component's object needs a
    // renderer with a material, since both pointers are dereferenced unchecked.
    static nh::Material& instanceOf(nh::Component& c) { return *c.getComponent<nh::Renderer>()->material(); }

    nh::World world;
};

TEST_F(BloodEffects, APoolReadsItsMaterialAndTakesOneFrameStepInOrder) {
    auto shared = poolMaterial(0.5f, 0.4f, 0.8f, 0.3f);
    auto& pool = effect<BloodPoolControl>("Pool", shared, [](BloodPoolControl&) {});
    world.stepFrame();
    // The size grows by the rate from before this frame's slowdown: 0.5 + 4/60 is about 0.567, and
    // only then does the rate drop to about 3.998. The depths go the other way and are written
    // with the already lowered DepthFXAmount. Swapping either order breaks these checks.
    EXPECT_FLOAT_EQ(pool.size, 0.5f + 4.f * kDt);
    EXPECT_FLOAT_EQ(pool.spreadRate, 4.f - 0.1f * kDt);
    EXPECT_FLOAT_EQ(pool.DepthFXAmount, 1.f - 0.01f * kDt);
    EXPECT_FLOAT_EQ(pool.depth1, 0.4f);
    EXPECT_FLOAT_EQ(pool.depth2, 0.8f);
    EXPECT_FLOAT_EQ(pool.fadeAmount, 0.3f) << "no fading while it spreads fast";
    nh::Material& mat = instanceOf(pool);
    EXPECT_FLOAT_EQ(mat.getFloat("_MeshScale"), pool.size);
    EXPECT_FLOAT_EQ(mat.getFloat("_Depth1"), pool.DepthFXAmount * 0.4f);
    EXPECT_FLOAT_EQ(mat.getFloat("_Depth2"), pool.DepthFXAmount * 0.8f);
    EXPECT_FLOAT_EQ(shared->getFloat("_MeshScale"), 0.5f) << "the shared material is left alone";
}

TEST_F(BloodEffects, TwoPoolsOnOneMaterialNeverAffectEachOther) {
    auto shared = poolMaterial(1.f, 1.f, 1.f, 0.f);
    auto& fast = effect<BloodPoolControl>("Fast", shared, [](BloodPoolControl& p) { p.spreadRate = 6.f; });
    auto& slow = effect<BloodPoolControl>("Slow", shared, [](BloodPoolControl& p) { p.spreadRate = 1.f; });
    world.runFrames(30);
    EXPECT_NE(&instanceOf(fast), &instanceOf(slow));
    // Thirty frames are half a second, so the rates of 6 and 1 add about 3 and 0.5. The slowdown
    // of 0.1 per second takes roughly 0.0125 off each, which the tolerance of 0.02 allows for.
    EXPECT_NEAR(instanceOf(fast).getFloat("_MeshScale"), 1.f + 3.f, 0.02f);
    EXPECT_NEAR(instanceOf(slow).getFloat("_MeshScale"), 1.f + 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(shared->getFloat("_MeshScale"), 1.f);
}

TEST_F(BloodEffects, APoolWhoseRateStartsBelowOnePointOneFadesFromItsFirstFrameWritingTheOldAmount) {
    auto& pool = effect<BloodPoolControl>("Pool", poolMaterial(1.f, 0.f, 0.f, 0.2f), [](BloodPoolControl& p) {
        p.spreadRate = 0.05f;
        p.fadeSpeed = 0.6f;
    });
    // The step is 0.6/60 = 0.01. The shader gets 0.2 while the field moves on to 0.21, and the
    // next frame writes that 0.21, so the picture trails the field by one frame.
    world.stepFrame();
    EXPECT_FLOAT_EQ(instanceOf(pool).getFloat("_Fade"), 0.2f) << "the value from before the increment";
    EXPECT_FLOAT_EQ(pool.fadeAmount, 0.2f + 0.6f * kDt);
    world.stepFrame();
    EXPECT_FLOAT_EQ(instanceOf(pool).getFloat("_Fade"), 0.2f + 0.6f * kDt);
}

TEST_F(BloodEffects, RatesSnapToZeroOnceTheyWouldFallBelowTwoHundredths) {
    auto& pool = effect<BloodPoolControl>("Pool", poolMaterial(1.f, 1.f, 1.f, 0.f), [](BloodPoolControl& p) {
        p.spreadRate = 0.021f;
        p.DepthFXAmount = 0.0201f;
        p.fadeAndDestory = false;
    });
    // One frame takes 0.1/60 off the spread rate, 0.021 to about 0.0193, and 0.01/60 off the depth
    // amount, 0.0201 to about 0.0199. Both land under 0.02 and become exactly 0, hence the exact
    // comparisons.
    world.stepFrame();
    EXPECT_EQ(pool.spreadRate, 0.f);
    EXPECT_EQ(pool.DepthFXAmount, 0.f);
    EXPECT_EQ(instanceOf(pool).getFloat("_Depth1"), 0.f);
    // Taken after the first frame, because that frame still grows the pool by its old rate.
    const float size = pool.size;
    world.runFrames(60);
    EXPECT_EQ(pool.size, size) << "a pool without fading stays as it is forever";
    EXPECT_FLOAT_EQ(pool.fadeAmount, 0.f);
}

TEST_F(BloodEffects, WithTheDefaultsThePoolStartsFadingAfterAboutThirtyNineSeconds) {
    auto& pool = effect<BloodPoolControl>("Pool", poolMaterial(0.f, 1.f, 1.f, 0.f), [](BloodPoolControl&) {});
    // The rate falls from 4 by 0.1 per second. It is about 0.12 here, with no fade yet, and 0.06
    // after the next 0.6 s, when fading has begun. Near 39.8 s it reaches 0.02 and snaps to zero.
    world.runFor(38.8);
    EXPECT_EQ(pool.fadeAmount, 0.f);
    world.runFor(0.6);
    EXPECT_GT(pool.fadeAmount, 0.f);
    EXPECT_GT(pool.spreadRate, 0.f);
    world.runFor(1.0);
    EXPECT_EQ(pool.spreadRate, 0.f) << "about 39.8 s";
}

TEST_F(BloodEffects, APoolRemovesItsObjectWhenTheFadeReachesOne) {
    auto& pool = effect<BloodPoolControl>("Pool", poolMaterial(1.f, 0.f, 0.f, 0.92f), [](BloodPoolControl& p) {
        p.spreadRate = 0.f;
        p.fadeSpeed = 1.8f;  // 0.03 per frame
    });
    // The Ref turns false once the object is destroyed, so it can still be asked after the last
    // frame. The pool reference itself must not be used from then on.
    nh::Ref<nh::SceneObject> obj(&pool.object());
    world.stepFrame();
    EXPECT_TRUE(obj);
    world.stepFrame();
    EXPECT_TRUE(obj);
    world.stepFrame();  // 0.92 + 3 * 0.03 >= 1
    EXPECT_FALSE(obj);
}

TEST_F(BloodEffects, EffectsWithoutRendererOrMaterialWarnOnceAndStayIdle) {
    nh::LogCapture cap;
    effect<BloodPoolControl>("BarePool", nullptr, [](BloodPoolControl&) {});
    effect<WallDripper>("BareStreak", nullptr, [](WallDripper&) {});
    // Built by hand, since effect() given a null material would leave out the renderer, and this
    // case needs a renderer without a material.
    nh::SceneObject& o = world.createObject("EmptyPool");
    o.addComponent<nh::MeshRenderer>();
    auto& noMaterial = o.addComponent<BloodPoolControl>();
    // Thirty frames would give thirty messages if the warning were repeated each frame.
    world.runFrames(30);
    EXPECT_EQ(cap.count("BloodPoolControl on 'BarePool': no renderer; the pool stays as it is"), 1);
    EXPECT_EQ(cap.count("WallDripper on 'BareStreak': no renderer; the streak stays as it is"), 1);
    EXPECT_EQ(cap.count("BloodPoolControl on 'EmptyPool': the renderer has no material; the pool stays as it is"), 1);
    EXPECT_EQ(noMaterial.size, 0.f);
}

// Hangs the drip under a separate root object, so a test can tell removal of the root from removal
// of the drip alone. The root pointer is null until streak() has been called.
struct WallStreak : BloodEffects {
    WallDripper& streak(float dripSpeed = 1.f) {
        root = &world.createObject("Streak");
        return effect<WallDripper>("Drip", streakMaterial(), [&](WallDripper& w) { w.dripSpeed = dripSpeed; }, root);
    }
    nh::SceneObject* root = nullptr;
};

TEST_F(WallStreak, TheRunAdvancesPerFrameAndEasesTheOffsetAlongASine) {
    WallDripper& w = streak();
    world.stepFrame();
    // The first frame shifts the speed slightly away from the 1 that was set, so later
    // expectations use w.dripSpeed instead of a constant.
    EXPECT_GE(w.dripSpeed, 0.99f);
    EXPECT_LE(w.dripSpeed, 1.01f);
    EXPECT_FLOAT_EQ(w.speedArc, w.dripSpeed);
    // The arc is in degrees and eases the offset from -1 to -0.05. At 30 degrees the sine is 0.5
    // and the offset -0.525; at 90 the run is complete.
    const auto offsetAt = [](float arc) {
        const float t = std::sin(arc * std::numbers::pi_v<float> / 180.f);
        return -1.f + (-0.05f + 1.f) * t;
    };
    EXPECT_NEAR(instanceOf(w).getFloat("_YOffset"), offsetAt(w.speedArc), 1e-5f);
    // The run does not depend on the frame's length: half the frame rate, same arc per frame.
    world.setSimulatedFrameRate(30);
    // With the first frame this makes ten equal steps. An arc scaled by time would count these
    // nine double and come to 19.
    world.runFrames(9);
    EXPECT_NEAR(w.speedArc, 10.f * w.dripSpeed, 1e-4f);
    EXPECT_NEAR(instanceOf(w).getFloat("_YOffset"), offsetAt(w.speedArc), 1e-5f);
    EXPECT_FALSE(w.makeBloodDry);
    EXPECT_EQ(w.bloodDryAmount, 0.f) << "no drying during the run";
}

TEST_F(WallStreak, AfterTheRunItDriesThenFadesFromZeroAndRemovesItsRoot) {
    WallDripper& w = streak(10.5f);  // 8 frames stay below 90 degrees, the 9th passes it
    nh::Ref<nh::SceneObject> rootRef(root);
    // 8 x 10.5 = 84 degrees and 9 x 10.5 = 94.5, far enough either side of 90 that the small
    // change to the speed cannot move the end of the run to another frame.
    world.runFrames(8);
    EXPECT_FALSE(w.makeBloodDry);
    world.stepFrame();
    EXPECT_TRUE(w.makeBloodDry);
    EXPECT_NEAR(w.bloodDryAmount, 0.1f * kDt, 1e-6f) << "drying begins in the frame the run ends";
    const float endOffset = instanceOf(w).getFloat("_YOffset");
    EXPECT_NEAR(endOffset, -0.05f, 0.01f);

    // Raised only now, so that the run's last frame dried by the default speed. That leaves about
    // 0.0017, and two steps of 0.1 then give 0.1017 and 0.2017. The small remainder is what
    // carries the second step past 0.2.
    w.autoDrySpeed = 6.f;  // 0.1 per frame
    w.fadeSpeed = 12.f;    // 0.2 per frame
    world.stepFrame();
    EXPECT_NEAR(w.bloodDryAmount, 0.1f, 0.005f);
    EXPECT_FLOAT_EQ(instanceOf(w).getFloat("_BloodDrying"), w.bloodDryAmount);
    EXPECT_EQ(w.fadeAmount, 0.f) << "no fade up to a dryness of 0.2";
    world.stepFrame();  // dryness just above 0.2: the first fading frame
    EXPECT_EQ(instanceOf(w).getFloat("_Fade"), 0.f) << "the shader sees the value from before the increment";
    EXPECT_NEAR(w.fadeAmount, 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(instanceOf(w).getFloat("_YOffset"), endOffset) << "the offset stays once the run is over";
    world.runFrames(4);  // fade 0.4 ... 1.0
    EXPECT_TRUE(rootRef);
    world.runFrames(2);
    EXPECT_FALSE(rootRef) << "the streak's root object is gone";
}

TEST_F(WallStreak, AStreakWithDripSpeedZeroAfterTheJitterNeverEndsItsRunNorDries) {
    WallDripper& w = streak();
    world.stepFrame();
    // Zero has to be set after the first frame, which alters the speed. The arc is cleared too,
    // because that frame had already advanced it. At arc 0 the sine is 0, so the offset returns to
    // -1 and the 90 degrees that start the drying are not reached.
    w.dripSpeed = 0.f;
    w.speedArc = 0.f;
    nh::Ref<nh::SceneObject> rootRef(root);
    world.runFor(20.0);
    EXPECT_EQ(w.speedArc, 0.f);
    EXPECT_FALSE(w.makeBloodDry);
    EXPECT_EQ(w.bloodDryAmount, 0.f);
    EXPECT_EQ(w.fadeAmount, 0.f);
    EXPECT_FLOAT_EQ(instanceOf(w).getFloat("_YOffset"), -1.f);
    EXPECT_TRUE(rootRef);
}

TEST_F(WallStreak, AStreakAtTheRootOfItsSceneRemovesItself) {
    // With no parent the drip is its own root. Starting it dry and fully faded skips the run, so a
    // single frame is enough to remove it.
    auto& w = effect<WallDripper>("LoneDrip", streakMaterial(), [](WallDripper& d) {
        d.makeBloodDry = true;
        d.bloodDryAmount = 1.f;
        d.fadeAmount = 1.f;
    });
    nh::Ref<nh::SceneObject> obj(&w.object());
    world.stepFrame();
    EXPECT_FALSE(obj);
}

}  // namespace
}  // namespace game
