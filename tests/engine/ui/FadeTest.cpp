// Alpha fades on the tween system, over simulated game time.
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Fade.h"

#include <gtest/gtest.h>

namespace {

TEST(Fade, ImageAlphaReachesTargetOverItsDurationThenCompletes) {
    uitest::UiWorld ui;
    auto& image = *ui.panel("Panel", {0, 0}, {10, 10}).getComponent<nh::Image>();
    image.setAlpha(0.f);
    int done = 0;
    // From 0 to 1 in 3 s the alpha gains a third each second, so 1.5 s gives 0.5; the tolerance of
    // 0.03 leaves room for about 0.09 s of frame stepping.
    nh::ui::fadeAlpha(image, 1.f, 3.f).onComplete([&] { ++done; });
    ui.world.runFor(1.5);
    EXPECT_NEAR(image.alpha(), 0.5f, 0.03f);
    EXPECT_EQ(done, 0);
    // Brings the total to 3.1 s, just past the end, so the exact target and the single completion
    // can both be checked.
    ui.world.runFor(1.6);
    EXPECT_FLOAT_EQ(image.alpha(), 1.f);
    EXPECT_EQ(done, 1);
    ui.world.runFor(1.0);
    EXPECT_EQ(done, 1);
}

TEST(Fade, StandsStillWhilePausedUnlessUnscaled) {
    uitest::UiWorld ui;
    auto& group = ui.canvasObject.addComponent<nh::CanvasGroup>();
    auto& image = *ui.panel("Panel", {0, 0}, {10, 10}).getComponent<nh::Image>();
    nh::ui::fadeAlpha(group, 0.f, 1.f);
    // The two fades differ only in their clock: at time scale 0 the group keeps its starting alpha
    // of 1, while the unscaled image runs its full second within the 2 s.
    nh::ui::fadeAlpha(image, 0.f, 1.f).setUnscaled();
    ui.world.time().setTimeScale(0.f);
    ui.world.runFor(2.0);
    EXPECT_FLOAT_EQ(group.alpha(), 1.f);
    EXPECT_FLOAT_EQ(image.alpha(), 0.f);
}

TEST(Fade, KilledFadeStopsWhereItIsWithoutCompletion) {
    uitest::UiWorld ui;
    auto& image = *ui.panel("Panel", {0, 0}, {10, 10}).getComponent<nh::Image>();
    bool done = false;
    auto fade = nh::ui::fadeAlpha(image, 0.f, 2.f).onComplete([&] { done = true; });
    ui.world.runFor(1.0);
    fade.kill();
    // Read after the kill, about halfway down from 1; the next 2 s would take a live fade to 0.
    const float at = image.alpha();
    ui.world.runFor(2.0);
    EXPECT_FLOAT_EQ(image.alpha(), at);
    EXPECT_GT(at, 0.f);
    EXPECT_FALSE(done);
    EXPECT_FALSE(fade.active());
}

TEST(Fade, EndsSilentlyWhenTheImageIsDestroyed) {
    uitest::UiWorld ui;
    auto& panel = ui.panel("Panel", {0, 0}, {10, 10});
    bool done = false;
    nh::ui::fadeAlpha(*panel.getComponent<nh::Image>(), 0.f, 1.f).onComplete([&] { done = true; });
    // One frame gets the fade going before its image goes away; the 2 s that follow outlast its 1
    // s, so a completion would have shown by then.
    ui.world.stepFrame();
    ui.world.destroy(panel);
    ui.world.runFor(2.0);
    EXPECT_FALSE(done);
}

}  // namespace
