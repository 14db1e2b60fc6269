/*
 * Checks that the settings reach the systems they control: Set limits a value, stores it and
 * applies it to the mixer, camera, render settings or application, while Load does so from the
 * preference store. Text size works differently, as ScaledText picks up the new value on a later
 * frame. The values are static, so the fixture resets them around each test.
 */
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/screens/ScaledText.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct SettingsWorld : ::testing::Test {
    nh::World world;
    nh::Camera* camera = nullptr;
    void SetUp() override {
        GameSettings::ResetStatics();
        auto& cam = world.createObject("Camera");
        // The camera is tagged before the frame is run, and its fieldOfView is where the limited
        // value is expected.
        cam.setTag("MainCamera");
        camera = &cam.addComponent<nh::Camera>();
        world.createObject("Night").addComponent<nh::Environment>().ambientLight = {0.1f, 0.1f, 0.1f, 1.f};
        // One frame lets the scene's components start, so the dark ambient light is in place
        // before a test changes the brightness.
        world.runFrames(1);
    }
    void TearDown() override { GameSettings::ResetStatics(); }
};

TEST_F(SettingsWorld, EachChangeIsAppliedAtOnceAndStoredWithinItsRange) {
    GameSettings::Set(world, "MasterVolume", 0.5f);
    GameSettings::Set(world, "EffectsVolume", 0.25f);
    GameSettings::Set(world, "FieldOfView", 120.f);
    GameSettings::Set(world, "Brightness", 1.5f);
    GameSettings::Set(world, "Fullscreen", 1.f);
    auto& mixer = world.system<nh::AudioSystem>().mixer();
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(mixer.ungroupedVolume(), 0.25f) << "effects: every source in no group";
    EXPECT_FLOAT_EQ(mixer.groupVolume("Music"), 1.f) << "music keeps its own slider";
    EXPECT_FLOAT_EQ(camera->fieldOfView, 90.f) << "limited to 55..90";
    EXPECT_FLOAT_EQ(world.system<nh::RenderSettings>().brightness, 1.5f) << "the final picture's gamma step";
    EXPECT_NEAR(world.system<nh::RenderSettings>().ambientLight.r, 0.1f, 1e-5f) << "the scene's ambient light unscaled";
    EXPECT_TRUE(world.system<nh::Application>().fullscreen());
    auto& store = world.system<nh::Preferences>().store();
    // The limited 90 is stored, not the 120 that was asked for.
    EXPECT_FLOAT_EQ(store.getFloat("FieldOfView"), 90.f);
    EXPECT_FLOAT_EQ(store.getFloat("EffectsVolume"), 0.25f);
}

TEST_F(SettingsWorld, LoadTakesStoredValuesAndDefaultsForTheRest) {
    // Written straight to the store, bypassing Set and its limits, so that Load has to deal with
    // an out-of-range value itself.
    auto& store = world.system<nh::Preferences>().store();
    store.setFloat("Vsync", 0.f);
    store.setFloat("TextSize", 9.f);
    GameSettings::Load(world);
    EXPECT_FALSE(world.system<nh::Application>().vsync());
    EXPECT_FLOAT_EQ(GameSettings::TextSize, 1.5f) << "a stored value outside the range is limited";
    EXPECT_FLOAT_EQ(GameSettings::Captions, 0.f) << "captions start off";
    EXPECT_FLOAT_EQ(GameSettings::FieldOfView, 65.f);
}

TEST_F(SettingsWorld, TextsFollowTheTextSizeFromTheSizeTheSceneGaveThem) {
    auto& o = world.createObject("Message");
    auto& text = o.addComponent<nh::Text>();
    text.fontSize = 26;
    o.addComponent<ScaledText>();
    world.runFrames(1);
    EXPECT_EQ(text.fontSize, 26);
    GameSettings::Set(world, "TextSize", 1.5f);
    world.runFrames(1);
    EXPECT_EQ(text.fontSize, 39);
    GameSettings::Set(world, "TextSize", 0.75f);
    world.runFrames(1);
    // 26 * 0.75 = 19.5, which becomes 20; scaling the previous 39 would have given about 29.
    EXPECT_EQ(text.fontSize, 20) << "scaled from the scene's size, not the last one";
}

}  // namespace
}  // namespace game
