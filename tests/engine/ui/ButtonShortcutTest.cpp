// A key works an on-screen button as a tap would, only while a tap could reach it.
#include "engine/input/InputBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonShortcut.h"

#include "UiFixture.h"

#include <gtest/gtest.h>

namespace {

struct ShortcutWorld : uitest::UiWorld {
    int clicks = 0, topClicks = 0;
    nh::Button* button = nullptr;
    ShortcutWorld() {
        world.system<nh::InputBindings>().define("Pause", "Pause", "escape", "start");
        auto& o = world.createObject("Settings", &canvasObject);
        uitest::place(o, {1100.f, 600.f}, {80.f, 80.f});
        o.addComponent<nh::Image>();
        button = &o.addComponent<nh::Button>();
        // The listener captures this, so a ShortcutWorld must stay where it was built; a copy
        // would still count into the first one.
        button->onClick.addListener([this] { ++clicks; });
        o.addComponent<nh::ButtonShortcut>().action = "Pause";
        world.runFrames(1);
    }
};

TEST(ButtonShortcut, ClicksItsButtonOnceAPress) {
    ShortcutWorld w;
    w.input.tapKey("escape");
    w.world.runFrames(3);
    EXPECT_EQ(w.clicks, 1);
    // The pad's start button is bound to the same Pause action as escape, so it raises the count
    // from 1 to 2 without a second shortcut.
    w.input.push(nh::InputEvent::padDown("start"));
    w.world.runFrames(1);
    EXPECT_EQ(w.clicks, 2);
}

TEST(ButtonShortcut, LeavesAButtonCoveredByAWindowAndGivesThePressToTheWindow) {
    ShortcutWorld w;
    auto& windowObject = w.world.createObject("Window");
    windowObject.addComponent<nh::Canvas>().sortOrder = 10;
    auto& dim = w.world.createObject("Dim", &windowObject);
    // The dim spans the whole 1280 x 720 screen and so covers the Settings button at (1100, 600).
    // It has an image but no button: it blocks the tap without answering it.
    uitest::place(dim, {0.f, 0.f}, {1280.f, 720.f});
    dim.addComponent<nh::Image>();
    auto& close = w.world.createObject("Close", &windowObject);
    uitest::place(close, {600.f, 300.f}, {100.f, 50.f});
    close.addComponent<nh::Image>();
    close.addComponent<nh::Button>().onClick.addListener([&w] { ++w.topClicks; });
    // Both shortcuts now listen for Pause, so one escape press could work two buttons; only the
    // one a tap could reach may count it.
    close.addComponent<nh::ButtonShortcut>().action = "Pause";
    w.world.runFrames(1);
    w.input.tapKey("escape");
    w.world.runFrames(3);
    EXPECT_EQ(w.topClicks, 1);
    EXPECT_EQ(w.clicks, 0) << "the button under the window's dim is not reachable";

    // With the window hidden nothing covers the button any more, which leaves interactable as the
    // one thing that can hold the click back.
    windowObject.setActive(false);
    w.button->interactable = false;
    w.input.tapKey("escape");
    w.world.runFrames(3);
    EXPECT_EQ(w.clicks, 0) << "a button that cannot be tapped takes no key either";
}

}  // namespace
