// Fixed views of the level compared with stored references: a change of shader,
// light or material that changes what a player sees fails here. Film grain is
// off and flicker follows the simulated clock, so the pictures repeat exactly;
// the tolerance absorbs rounding differences between machines.
// NH_REFRESH_REFERENCES=1 (scripts/refresh-screenshots) writes new references.
#include "LevelShot.h"

#include "engine/bt/BehaviourTreeOwner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using nh::test::Picture;
using nh::test::Shot;

// The name is the failure label and also the file stem of both the reference and this run's
// picture, so it must be unique, and renaming a view means renaming its reference.
struct View {
    const char* name;
    Shot shot;
};

// Jollock's hall slot brought in and held still, facing the view.
void clownInTheHall(nh::World& world) {
    nh::SceneObject* clown = world.findObjectByPath("Clowns/Jollock Hall");
    if (!clown) return;
    clown->setActive(true);
    // The behaviour tree and the agent are both switched off because takeShot keeps simulating
    // after this hook, and either could move him before the picture is taken.
    if (auto* tree = clown->getComponent<nh::BehaviourTreeOwner>()) tree->setEnabled(false);
    if (auto* agent = clown->getComponent<nh::NavMeshAgent>()) agent->setEnabled(false);
}

// The girl's painting once she is released: the released picture in place of the crying one.
void paintingReleased(nh::World& world) {
    // Both renderers are switched, since showing the released picture alone would leave the crying
    // one drawn in the same place.
    for (auto [path, on] : {std::pair{"House/Living/Crying Girl Picture/Crying", false},
                            std::pair{"House/Living/Crying Girl Picture/Released", true}})
        if (nh::SceneObject* o = world.findObjectByPath(path))
            if (auto* r = o->getComponent<nh::MeshRenderer>()) r->setEnabled(on);
}

// The setting lives in the world, and takeShot builds a new World for each picture, so it doesn't
// carry over to the next view.
void brightness(nh::World& world, float value) { world.system<nh::RenderSettings>().brightness = value; }

// Shared by the two painting views, so that only the prepare hook sets their pictures apart.
const nh::app::ViewPose kPainting{{5.5f, 1.75f, -4.4f}, 180.f, -3.f};

// Each Shot lists scene, pose (position, yaw, pitch in degrees), power, width, height and prepare
// hook. Yaw 0 looks along +z and 270 along -x; a positive pitch looks down.
// TheComparisonNoticesADarkerPicture picks hall_power by its index 2, so add new views after it.
const View kViews[] = {
    {"entry_dark", {"scene1", {{0.f, 1.7f, -4.2f}, 0.f, 8.f}, false, 640, 360, {}}},
    {"hall_dark", {"scene1", {{-1.f, 1.7f, 0.f}, 270.f, 5.f}, false, 640, 360, {}}},
    {"hall_power", {"scene1", {{-1.f, 1.7f, 0.f}, 270.f, 5.f}, true, 640, 360, {}}},
    {"kitchen_power", {"scene1", {{-3.f, 1.7f, -4.f}, 270.f, 10.f}, true, 640, 360, {}}},
    {"living_room_power", {"scene1", {{3.f, 1.7f, -2.f}, 120.f, 10.f}, true, 640, 360, {}}},
    {"clown_in_the_hall_dark", {"scene1", {{-4.3f, 1.6f, 0.f}, 270.f, 3.f}, false, 640, 360, clownInTheHall}},
    {"painting_crying", {"scene1", kPainting, true, 640, 360, {}}},
    {"painting_released", {"scene1", kPainting, true, 640, 360, paintingReleased}},
    {"painting_night_house", {"scene1", {{-6.3f, 1.65f, -0.4f}, 0.f, 0.f}, true, 640, 360, {}}},
    {"hall_power_brightness_low", {"scene1", {{-1.f, 1.7f, 0.f}, 270.f, 5.f}, true, 640, 360,
                                   [](nh::World& w) { brightness(w, 0.5f); }}},
    {"hall_power_brightness_high", {"scene1", {{-1.f, 1.7f, 0.f}, 270.f, 5.f}, true, 640, 360,
                                    [](nh::World& w) { brightness(w, 2.f); }}},
};

// The two measures complement each other: the mean catches a slight shift over the whole picture,
// the share a strong change in a small area that the mean would dilute.
struct Difference {
    double mean = 0.0;          // mean absolute channel difference, 0..255
    double shareOver = 0.0;     // share of pixels with a channel differing by more than kLoud
    static constexpr int kLoud = 24;
};

// Both pictures must have the same size and not be empty, because a's dimensions index both and
// the pixel count is a divisor. Alpha is left out. A pixel whose channels differ by 10, 30 and 2
// adds 42 to the sum and counts once as loud, since its worst channel exceeds 24.
Difference compare(const Picture& a, const Picture& b) {
    Difference d;
    long long sum = 0, loud = 0;
    const std::size_t n = static_cast<std::size_t>(a.width) * a.height;
    for (std::size_t i = 0; i < n; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]);
            sum += diff;
            worst = std::max(worst, diff);
        }
        if (worst > Difference::kLoud) ++loud;
    }
    d.mean = static_cast<double>(sum) / static_cast<double>(n * 3);
    d.shareOver = static_cast<double>(loud) / static_cast<double>(n);
    return d;
}

std::string referencePath(const std::string& name) {
    return (std::filesystem::path(NH_TEST_DIR) / "references" / (name + ".png")).string();
}

TEST(LevelScreenshots, EveryViewLooksAsItsReference) {
    // Only the variable's presence counts: even NH_REFRESH_REFERENCES=0 rewrites the references.
    const bool refresh = std::getenv("NH_REFRESH_REFERENCES") != nullptr;
    for (const View& v : kViews) {
        SCOPED_TRACE(v.name);
        // Passing a path makes takeShot keep the picture, so a failure message can point to it.
        const std::string out = (std::filesystem::path(nh::test::shotDir()) / (std::string(v.name) + ".png")).string();
        const Picture shot = nh::test::takeShot(v.shot, out);
        // The skip returns from the whole test, so the remaining views are not tried either.
        if (shot.empty()) GTEST_SKIP() << "no display";
        if (refresh) {
            ASSERT_TRUE(nh::test::savePicture(shot, referencePath(v.name)));
            continue;
        }
        const Picture ref = nh::test::loadPicture(referencePath(v.name));
        ASSERT_FALSE(ref.empty()) << "no reference " << referencePath(v.name) << " (scripts/refresh-screenshots)";
        // These must stop the test before compare, which reads the reference with the shot's
        // dimensions.
        ASSERT_EQ(ref.width, shot.width);
        ASSERT_EQ(ref.height, shot.height);
        const Difference d = compare(shot, ref);
        EXPECT_LE(d.mean, 1.5) << "the picture drifted from the reference; this run's picture: " << out;
        // At 640 x 360 this allows 691 of the 230400 pixels to be loud.
        EXPECT_LE(d.shareOver, 0.003) << "parts of the picture changed; this run's picture: " << out;
    }
}

// Guards the tolerances themselves: if someone loosens them too far, this fails. It works on a
// stored reference alone and so needs no display.
TEST(LevelScreenshots, TheComparisonNoticesADarkerPicture) {
    // A picture 15 % darker, as from a lost light, is more than the tolerance.
    const Picture ref = nh::test::loadPicture(referencePath(kViews[2].name));
    if (ref.empty()) GTEST_SKIP() << "no reference yet";
    Picture darker = ref;
    // Every fourth byte is alpha and stays as it is. A channel of 200 drops to 170, a loud
    // difference of 30; one of 100 drops to 85, which only raises the mean.
    for (std::size_t i = 0; i < darker.rgba.size(); ++i)
        if (i % 4 != 3) darker.rgba[i] = static_cast<unsigned char>(darker.rgba[i] * 0.85);
    const Difference d = compare(darker, ref);
    // One exceeded limit is enough, as either one fails the reference test. Keep both numbers
    // equal to the ones used there.
    EXPECT_TRUE(d.mean > 1.5 || d.shareOver > 0.003);
}

// Mean of the three channels over the picture, 0..255.
double meanLevel(const Picture& p) {
    double sum = 0;
    for (std::size_t i = 0; i < p.rgba.size(); ++i)
        if (i % 4 != 3) sum += p.rgba[i];
    // Three of every four bytes were summed, so the divisor is the number of colour bytes. The
    // picture must not be empty, or this divides by zero.
    return sum / static_cast<double>(p.rgba.size() / 4 * 3);
}

// Takes the same view at three brightness settings and compares the levels with each other, so no
// reference is needed. With a level of 50 at setting 1, 0.5 must give less than 40 and 2 more than
// 62.5.
TEST(LevelScreenshots, TheBrightnessSettingLiftsOrDeepensThePictureWithoutWashingItOut) {
    Shot shot{"scene1", {{-1.f, 1.7f, 0.f}, 270.f, 5.f}, true, 320, 180, {}};
    double level[3];
    const float settings[3] = {0.5f, 1.f, 2.f};
    for (int i = 0; i < 3; ++i) {
        shot.prepare = [&, i](nh::World& w) { brightness(w, settings[i]); };
        const Picture p = nh::test::takeShot(shot);
        // Has to come before meanLevel, which can't take an empty picture.
        if (p.empty()) GTEST_SKIP() << "no display";
        level[i] = meanLevel(p);
    }
    EXPECT_LT(level[0], level[1] * 0.8) << "0.5 deepens the picture";
    EXPECT_GT(level[2], level[1] * 1.25) << "2 lifts it";
    EXPECT_LT(level[2], 250.0) << "a gamma step, not a wash of white";
}

}  // namespace
