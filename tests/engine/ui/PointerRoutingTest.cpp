// Which widget a press reaches, and where its drags and release go.
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using uitest::eventsOf;
using uitest::UiWorld;
using Events = std::vector<std::string>;

TEST(PointerRouting, PressReachesOnlyTheTopmostWidget) {
    UiWorld ui;
    auto& back = ui.panel("Back", {0, 0}, {400, 400});
    auto& front = ui.panel("Front", {100, 100}, {100, 100});  // later sibling: drawn over Back
    // The point (150, 150) lies in both rectangles, so only the drawing order decides; (300, 300)
    // below lies in Back alone.
    ui.tap({150, 150});
    EXPECT_EQ(eventsOf(front), (Events{"down", "up"}));
    EXPECT_TRUE(eventsOf(back).empty());
    ui.tap({300, 300});  // outside Front
    EXPECT_EQ(eventsOf(back), (Events{"down", "up"}));
}

TEST(PointerRouting, ChildIsOverItsParentAndHigherSortOrderCanvasIsOverLowerOne) {
    UiWorld ui;
    auto& parent = ui.panel("Parent", {0, 0}, {400, 400});
    auto& child = ui.panel("Child", {0, 0}, {50, 50}, &parent);
    ui.tap({10, 10});
    EXPECT_EQ(eventsOf(child), (Events{"down", "up"}));
    EXPECT_TRUE(eventsOf(parent).empty());

    // A canvas created later but sorted lower stays beneath.
    auto& low = ui.canvasAt("Low", -1);
    // Under fills the screen, so it lies beneath each tap at (10, 10), and only the sort order of
    // its canvas decides whether it gets one.
    auto& under = ui.panel("Under", {0, 0}, {1280, 720}, &low);
    ui.tap({10, 10});
    EXPECT_TRUE(eventsOf(under).empty());
    // The order is changed on a live canvas, and the next tap must already follow it.
    low.getComponent<nh::Canvas>()->sortOrder = 5;
    ui.tap({10, 10});
    EXPECT_EQ(eventsOf(under), (Events{"down", "up"}));
    // Two taps of a down and an up each make four events; a fifth would mean the third tap reached
    // Child as well.
    EXPECT_EQ(eventsOf(child).size(), 4u);  // the first two taps only
}

TEST(PointerRouting, WidgetsThatDoNotTakePointerEventsLetThePressThrough) {
    // One way to make the front widget let presses through. The lambdas capture nothing, so they
    // convert to plain function pointers, and the text names the failing case.
    struct Case {
        const char* what;
        void (*makePassive)(nh::SceneObject& front, UiWorld& ui);
    };
    const Case cases[] = {
        {"image disabled", [](nh::SceneObject& f, UiWorld&) { f.getComponent<nh::Image>()->setEnabled(false); }},
        {"object inactive", [](nh::SceneObject& f, UiWorld&) { f.setActive(false); }},
        {"not a raycast target", [](nh::SceneObject& f, UiWorld&) { f.getComponent<nh::Image>()->raycastTarget = false; }},
        {"group lets taps through",
         [](nh::SceneObject& f, UiWorld&) { f.addComponent<nh::CanvasGroup>().blocksRaycasts = false; }},
        {"its canvas disabled", [](nh::SceneObject& f, UiWorld&) { f.parent()->getComponent<nh::Canvas>()->setEnabled(false); }},
    };
    for (const auto& c : cases) {
        // A new world for each case keeps one case's change, and the events recorded for it, out
        // of the next.
        UiWorld ui;
        auto& back = ui.panel("Back", {0, 0}, {400, 400});
        // Front gets a canvas of its own above Back's, so the last case can disable Front's parent
        // canvas without touching the one Back is on.
        auto& overlay = ui.canvasAt("Overlay", 1);
        auto& front = ui.panel("Front", {0, 0}, {400, 400}, &overlay);
        c.makePassive(front, ui);
        ui.tap({50, 50});
        EXPECT_EQ(eventsOf(back), (Events{"down", "up"})) << c.what;
        EXPECT_TRUE(eventsOf(front).empty()) << c.what;
    }
}

TEST(PointerRouting, TextDoesNotCatchTapsByDefault) {
    UiWorld ui;
    auto& back = ui.panel("Back", {0, 0}, {400, 400});
    auto& label = ui.world.createObject("Label", &ui.canvasObject);
    uitest::place(label, {0, 0}, {400, 400});
    // The label is a child of the canvas created after Back and has the same rectangle, so a text
    // that caught taps would take this one.
    label.addComponent<nh::Text>().setText("Hello");
    ui.tap({50, 50});
    EXPECT_EQ(eventsOf(back), (Events{"down", "up"}));
}

TEST(PointerRouting, PressOnWidgetWithoutHandlerGoesToNearestAncestorWithOne) {
    UiWorld ui;
    auto& field = ui.panel("Field", {0, 0}, {400, 400});
    // The icon is built by hand because panel() would add a Recorder. It has an image to be hit
    // but no handler, so the press has to climb to Field; eventsOf must not be called on it, as it
    // would follow a null Recorder.
    auto& icon = ui.world.createObject("Icon", &field);
    uitest::place(icon, {0, 0}, {40, 40});
    icon.addComponent<nh::Image>();
    ui.tap({10, 10});
    EXPECT_EQ(eventsOf(field), (Events{"down", "up"}));
}

TEST(PointerRouting, DragAndReleaseGoToThePressedObjectEvenOffIt) {
    UiWorld ui;
    auto& a = ui.panel("A", {0, 0}, {100, 100});
    auto& b = ui.panel("B", {200, 0}, {100, 100});
    ui.input.beginTouch(3, {50, 50});
    // At x = 250 the finger is inside B, which spans 200 to 300, yet the drag and the release
    // still belong to A, where the press began.
    ui.input.moveTouch(3, {250, 50}, 1);
    ui.input.endTouch(3, {250, 50}, 2);
    ui.world.runFrames(3);
    EXPECT_EQ(eventsOf(a), (Events{"down", "drag", "up"}));
    EXPECT_EQ(a.getComponent<uitest::Recorder>()->ids, (std::vector<int>{3, 3, 3}));
    EXPECT_TRUE(eventsOf(b).empty());
}

TEST(PointerRouting, MouseIsPointerMinusOneAndFingersKeepTheirIds) {
    UiWorld ui;
    auto& a = ui.panel("A", {0, 0}, {100, 100});
    ui.input.click({10, 10});
    // The click takes two frames, as in tap(), so the finger starts at frame 2 and lifts at frame
    // 3; four frames play it all and keep the ids in order.
    ui.input.beginTouch(7, {20, 20}, 2);
    ui.input.endTouch(7, {20, 20}, 3);
    ui.world.runFrames(4);
    EXPECT_EQ(a.getComponent<uitest::Recorder>()->ids, (std::vector<int>{-1, -1, 7, 7}));
}

TEST(PointerRouting, DisabledHandlerGetsNothing) {
    UiWorld ui;
    auto& a = ui.panel("A", {0, 0}, {100, 100});
    // Only the recorder is switched off; the image stays enabled.
    a.getComponent<uitest::Recorder>()->setEnabled(false);
    ui.tap({10, 10});
    EXPECT_TRUE(eventsOf(a).empty());
}

TEST(PointerRouting, WidgetsScaleWithTheScreen) {
    UiWorld ui;
    ui.world.system<nh::Screen>().setSize(2560, 1440);  // twice the reference size
    auto& a = ui.panel("A", {0, 0}, {100, 100});
    // The scale is 2560 / 1280 = 2, so a side of 100 becomes 200 screen pixels.
    EXPECT_EQ(a.getComponent<nh::Image>()->screenRect().size, glm::vec2(200.f, 200.f));
    // A tap at (150, 150) would miss the unscaled 100 x 100 panel and hits only because the hit
    // area has grown with the picture.
    ui.tap({150, 150});
    EXPECT_EQ(eventsOf(a), (Events{"down", "up"}));
}

}  // namespace
