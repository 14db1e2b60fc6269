/*
 * Plays out what follows a catch, frame by frame, against a small scene with a floor, a player, a
 * clown and a three-image blood screen. OnDie takes a life, disables the controller and starts the
 * turn to the clown and the blood images. The fall comes after the images, and its end flips
 * isDead, which the tests read or subscribe to. ResetPosition then readies the player for another
 * catch. The fixture's timings put the fall at one to two seconds after the catch, and most waits
 * below are chosen around that.
 */
#include "PlayerRig.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/math/Euler.h"
#include "engine/math/Rotations.h"
#include "game/player/KillerClown.h"
#include "game/player/ListBloodImage.h"
#include "game/player/PlayerDie.h"

namespace {

using game::ListBloodImage;
using game::PlayerDie;

struct Death : ::testing::Test {
    nh::World world;
    rig::Player p;
    PlayerDie* die = nullptr;
    ListBloodImage* blood = nullptr;
    std::vector<nh::Image*> images;
    nh::SceneObject* clown = nullptr;

    void SetUp() override {
        rig::resetStatics();
        rig::floor(world);
        p = rig::player(world);
        die = &p.root->addComponent<PlayerDie>();
        die->LerpDuration = 1.f;
        die->ToRotation = {0.f, 0.f, 80.f};

        auto& screen = world.createObject("BloodScreen");
        auto& canvas = screen.addComponent<nh::Canvas>();
        canvas.setEnabled(false);
        auto& source = screen.addComponent<nh::AudioSource>();
        source.playOnAwake = false;
        blood = &screen.addComponent<ListBloodImage>();
        for (int i = 0; i < 3; ++i) {
            auto& img = world.createObject("Blood" + std::to_string(i), &screen).addComponent<nh::Image>();
            img.setEnabled(false);
            images.push_back(&img);
            blood->bloodList.emplace_back(&img);
        }
        // These three add up to exactly 1 s, and LerpDuration adds another, so isDead is due 2 s
        // after a catch. Changing one of them shifts the fixed waits in the tests below.
        blood->a = 0.5f;
        blood->b = 0.25f;
        blood->c = 0.25f;
        blood->slashEffect = rig::clip("slash");
        blood->slashEffect2 = rig::clip("slash2");

        // The clown stands to the right of the player, higher up.
        clown = &world.createObject("Clown");
        clown->transform().setLocalPosition({5.f, 3.f, 0.f});
        clown->addComponent<game::KillerClown>();
        // Lets the starts run and the player settle. Tests therefore begin at world time 0.5,
        // which the yaw check subtracts again.
        world.runFor(0.5);
    }
    // Static state outlives the world of a test, so it is reset here as well as in SetUp, and
    // nothing leaks into the next test.
    void TearDown() override { rig::resetStatics(); }

    // Counts the enabled flags of the images alone. The canvas above them has its own flag, which
    // this does not look at.
    int shown() const {
        int n = 0;
        for (auto* img : images) n += img->enabled() ? 1 : 0;
        return n;
    }
    float yaw() const { return nh::math::toEuler(p.root->transform().rotation()).y; }
};

TEST_F(Death, ACatchSpendsALifeAndFreezesThePlayerAtOnce) {
    die->OnDie();
    EXPECT_EQ(die->playerLives, 2);
    EXPECT_FALSE(p.fpc->enabled());
    EXPECT_TRUE(die->isRotating);
    EXPECT_EQ(die->target.get(), clown);
    EXPECT_FALSE(die->isDead.value());
}

TEST_F(Death, ACatchRumblesAConnectedGamepadAndCountsAsCaughtUntilTheRespawn) {
    auto& in = world.system<nh::Input>().scripted();
    die->OnDie();
    EXPECT_EQ(in.rumbles(), 0) << "no gamepad, no rumble";
    EXPECT_TRUE(die->Caught());
    die->ResetPosition();
    EXPECT_FALSE(die->Caught());
    // The connection is an input event, so a frame has to run before the second catch can find the
    // pad.
    in.push(nh::InputEvent::padConnected("pad"));
    world.runFrames(1);
    die->OnDie();
    EXPECT_EQ(in.rumbles(), 1);
}

// The clown is 90 degrees to the right, so at 120 degrees per second the turn takes 0.75 s. After
// 0.25 s about 30 degrees are done. The tolerance of 2.5 leaves room for one frame, which is 2
// degrees at 60 frames per second.
TEST_F(Death, TheViewTurnsToTheClownAtTheSetSpeedAndStaysLevel) {
    die->OnDie();
    world.runFor(0.25);
    // 120 degrees per second towards 90 degrees to the right.
    EXPECT_NEAR(yaw(), 120.f * float(world.time().time() - 0.5), 2.5f);
    world.runFor(0.6);  // done within 0.75 s, before the fall begins
    EXPECT_FALSE(die->isRotating);
    EXPECT_NEAR(yaw(), 90.f, 1e-3f);
    // The clown stands higher, but the view stays level.
    EXPECT_NEAR(p.root->transform().forward().y, 0.f, 1e-4f);
}

TEST_F(Death, IsDeadTurnsTrueOnlyAfterTheFallHasRunItsDuration) {
    std::vector<double> changes;
    // Collects the times at which the value turns true and skips notifications of false, so the
    // size of the list is the number of deaths reported.
    die->isDead.subscribe(die, [&](bool dead) {
        if (dead) changes.push_back(world.time().unscaledTime());
    });
    const double caught = world.time().unscaledTime();
    die->OnDie();
    // Stops at 1.99 s, just short of the 2 s the images and the fall need together. The next 0.2 s
    // must then bring exactly one change.
    world.runFor(0.99 + blood->a + blood->b + blood->c);
    EXPECT_TRUE(changes.empty());
    world.runFor(0.2);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_GE(changes[0] - caught, blood->a + blood->b + blood->c + die->LerpDuration - 1e-6);
}

TEST_F(Death, TheFallTipsOverFromWhereThePlayerFacesWithoutASnap) {
    p.root->transform().setLocalRotation(nh::math::fromEuler({0.f, 200.f, 0.f}));
    const glm::vec3 ahead = p.root->transform().forward() * 20.f;
    clown->transform().setLocalPosition(p.root->transform().position() + ahead);  // straight ahead: nothing to turn
    die->OnDie();
    // From the catch to the end of the fall the view never jumps: the fall takes
    // about 80 degrees over 60 frames.
    int frames = 0;
    // The cap of 200 frames is more than 3 s, well over the 2 s needed, so a sequence that never
    // ends fails the check below instead of hanging the test.
    while (!die->isDead.value() && frames < 200) {
        const glm::quat before = p.root->transform().localRotation();
        world.stepFrame();
        ++frames;
        EXPECT_LT(nh::math::angleBetween(before, p.root->transform().localRotation()), 3.f) << frames;
    }
    EXPECT_TRUE(die->isDead.value());
    // The end pose is ToRotation itself, with a yaw of 0, although the player began at a yaw of
    // 200. The fall blends to a fixed local rotation and does not add a tilt to the facing.
    const glm::quat end = nh::math::fromEuler(die->ToRotation);
    EXPECT_LT(nh::math::angleBetween(p.root->transform().localRotation(), end), 3.f);
}

TEST_F(Death, LivesGoThreeTwoOneZeroAndACatchDuringADeathCostsAnother) {
    die->OnDie();
    world.runFor(0.3);
    die->OnDie();  // caught again before the first sequence ended
    EXPECT_EQ(die->playerLives, 1);
    world.runFor(3.0);
    EXPECT_TRUE(die->isDead.value());
    die->ResetPosition();
    // The flag is put back by hand before the next catch, so the third OnDie starts from a living
    // player.
    die->isDead = false;
    die->OnDie();
    EXPECT_EQ(die->playerLives, 0);
}

// RunAxis is set once and never cleared, so after the reset the enabled controller walks off again
// by itself. That shows it really moves and is not merely flagged as enabled.
TEST_F(Death, ResetPositionPutsThePlayerBackAtTheStartAndLetsItMoveAgain) {
    p.fpc->RunAxis = {0.f, 1.f};
    world.runFor(1.0);
    die->OnDie();
    world.runFor(3.0);
    ASSERT_TRUE(die->isDead.value());
    die->ResetPosition();
    EXPECT_LT(glm::length(p.root->transform().position() - die->originPos), 1e-4f);
    EXPECT_TRUE(p.fpc->enabled());
    world.runFor(0.5);
    EXPECT_GT(p.root->transform().position().z, die->originPos.z + 1.f);  // the stick still holds forward
}

TEST_F(Death, SetLiveModeAppliesTheLivesOfTheModeAndIgnoresOtherIndices) {
    struct Case {
        int mode, lives;
    };
    for (const Case& c : {Case{0, 3}, Case{1, 3}, Case{2, 2}, Case{3, 1}, Case{4, 7}, Case{-1, 7}}) {
        // No mode gives 7 lives, so a 7 that is still there afterwards proves that indices 4 and
        // -1 changed nothing.
        die->playerLives = 7;
        game::StaticIndexOfJollock::modeGame = c.mode;
        die->SetLiveMode();
        EXPECT_EQ(die->playerLives, c.lives) << c.mode;
    }
}

// With a time scale of 0 the images still come at 0.5, 0.75 and 1 s after the catch. The checks at
// 0.4, 0.55, 0.8 and 1.05 s fall between those moments.
TEST_F(Death, BloodSplashesAppearOnRealTimeWhileTheGameIsPaused) {
    world.time().setTimeScale(0.f);
    auto* rec = world.system<nh::AudioSystem>().recording();
    rec->clear();
    die->OnDie();
    world.runFor(0.4);
    EXPECT_TRUE(world.findFirst<nh::Canvas>(true)->enabled());
    EXPECT_EQ(shown(), 0);
    world.runFor(0.15);
    EXPECT_EQ(shown(), 1);
    world.runFor(0.25);
    EXPECT_EQ(shown(), 2);
    world.runFor(0.25);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(rec->starts("slash").size(), 2u);
    EXPECT_EQ(rec->starts("slash2").size(), 1u);
    // The fall itself runs on game time: frozen until the game goes on.
    world.runFor(2.0);
    EXPECT_FALSE(die->isDead.value());
    world.time().setTimeScale(1.f);
    world.runFor(1.1);
    EXPECT_TRUE(die->isDead.value());
}

// Image 0 is up at 0.6 s when the reset hides it. By 1.1 s the other two have had their turn, so
// the count is 2 and not 3, which shows that the reset does not cancel the sequence.
TEST_F(Death, ResetBloodHidesWhatIsShownButTheRunningSequenceGoesOn) {
    die->OnDie();
    world.runFor(0.6);
    EXPECT_EQ(shown(), 1);
    blood->ResetBlood();
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(blood->getComponent<nh::Canvas>()->enabled());
    world.runFor(0.5);
    EXPECT_EQ(shown(), 2);  // images 1 and 2 come back, image 0 stays hidden
    EXPECT_FALSE(images[0]->enabled());
}

// One entry is left, so indices 1 and 2 are missing. Each gives a warning and is passed over, and
// the fall still ends within the 3 s.
TEST_F(Death, AShortBloodListWarnsAndStillStartsTheFall) {
    blood->bloodList.resize(1);
    nh::LogCapture log;
    die->OnDie();
    world.runFor(3.0);
    EXPECT_TRUE(log.contains("ListBloodImage: bloodList has no image 1"));
    EXPECT_TRUE(log.contains("ListBloodImage: bloodList has no image 2"));
    EXPECT_TRUE(die->isDead.value());
}

// Uses a bare world without controller or blood screen, so OnDie must also work on its own. In the
// second frame the turn covers about 2 degrees, which is above the bound of 1.
TEST_F(Death, TheDeathTickStartsTheFrameAfterItsStart) {
    nh::World w;
    auto& o = w.createObject("P");
    auto& d = o.addComponent<PlayerDie>();
    auto& c = w.createObject("C");
    c.transform().setLocalPosition({10.f, 0.f, 0.f});
    c.addComponent<game::KillerClown>();
    d.OnDie();        // before the first frame: lives and the turn request only
    w.stepFrame();    // start: the tick's first step does not call
    EXPECT_LT(nh::math::angleBetween(o.transform().rotation(), glm::quat(1, 0, 0, 0)), 1e-4f);
    w.stepFrame();
    EXPECT_GT(nh::math::angleBetween(o.transform().rotation(), glm::quat(1, 0, 0, 0)), 1.f);
}

}  // namespace
