// Named actions on keys and gamepad buttons: presses, rebinding and its refusals,
// and bindings kept in the preference store for the next run.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/store/Preferences.h"

#include <gtest/gtest.h>

namespace {

// The arguments are the action's name, the label shown to the player, the default key and the
// default gamepad button. Lookups use the name, while refusal messages use the label, as in "Hide
// / leave".
void define(nh::InputBindings& b) {
    b.define("Interact", "Interact", "e", "a");
    b.define("Hide", "Hide / leave", "q", "b");
}

TEST(InputBindings, AnActionGoesDownByItsKeyOrItsButtonAndOnePressIsClaimedOnce) {
    nh::World world;
    auto& b = world.system<nh::InputBindings>();
    define(b);
    auto& in = world.system<nh::Input>().scripted();
    in.tapKey("e");
    world.runFrames(1);
    EXPECT_TRUE(b.down("Interact"));
    // Reading down() leaves the press available; the first claim() uses it up for the rest of the
    // frame.
    EXPECT_TRUE(b.claim("Interact"));
    EXPECT_FALSE(b.claim("Interact")) << "a second control in the same frame gets nothing";
    world.runFrames(1);
    EXPECT_FALSE(b.down("Interact"));

    in.push(nh::InputEvent::padDown("b"));
    world.runFrames(1);
    EXPECT_TRUE(b.down("Hide"));
    EXPECT_EQ(b.prompt("Hide"), "B") << "the gamepad was used last";
    // No action here uses "w", yet pressing it makes the keyboard the device used last, so the
    // prompt turns from B back to Q.
    in.tapKey("w");
    world.runFrames(1);
    EXPECT_EQ(b.prompt("Hide"), "Q");
    EXPECT_FALSE(b.down("Jump")) << "an action never defined is never pressed";
}

TEST(InputBindings, RefusesAControlAnotherActionUsesAndKeepsRebindsForTheNextRun) {
    nh::World first;
    first.system<nh::Preferences>().use(nh::PreferenceStore::inMemory());
    auto& b = first.system<nh::InputBindings>();
    define(b);
    // A rebind returns an empty string when it succeeds and the reason when it is refused. A
    // refusal leaves the old binding in place, so the key is still "e" afterwards.
    EXPECT_EQ(b.rebindKey("Interact", "q"), "Q is already used by Hide / leave");
    EXPECT_EQ(b.find("Interact")->key, "e");
    EXPECT_EQ(b.rebindButton("Hide", "a"), "A is already used by Interact");
    EXPECT_EQ(b.rebindKey("Interact", "f"), "");
    EXPECT_EQ(first.system<nh::Preferences>().store().getString("Key.Interact"), "f");

    define(b);  // defining again (the next scene, the next run) keeps the player's choice
    EXPECT_EQ(b.find("Interact")->key, "f");
    EXPECT_EQ(b.find("Interact")->defaultKey, "e");

    // Resetting removes the stored entry instead of writing "e" into it, so hasKey() turns false.
    b.resetDefaults();
    EXPECT_EQ(b.find("Interact")->key, "e");
    EXPECT_FALSE(first.system<nh::Preferences>().store().hasKey("Key.Interact"));
}

TEST(InputBindings, AnAxisOfActionsFollowsTheirBindingsAndFallsBackToTheKeyAxis) {
    nh::World world;
    world.system<nh::Preferences>().use(nh::PreferenceStore::inMemory());
    auto& b = world.system<nh::InputBindings>();
    b.define("Forward", "Forward", "w", "");
    b.define("Forward 2", "Forward (2nd)", "up", "dpad up");
    b.define("Back", "Back", "s", "");
    auto& in = world.system<nh::Input>().scripted();
    // Input changes only show after a frame has run, so the key is pressed, stepped, read,
    // released and stepped again. Without the second frame the key could still count as held in
    // the next call.
    const auto axisWith = [&](const char* key) {
        in.pressKey(key);
        world.runFrames(1);
        const float v = b.axis("Vertical");
        in.releaseKey(key);
        world.runFrames(1);
        return v;
    };
    EXPECT_EQ(axisWith("w"), 1.f) << "not defined here yet: Input's own axis";

    // The first list pulls the axis to -1 and the second to +1. Two actions share the positive
    // side, so "up" works through "Forward 2" while "w" works through "Forward".
    b.defineAxis("Vertical", {"Back"}, {"Forward", "Forward 2"});
    EXPECT_EQ(axisWith("up"), 1.f);
    EXPECT_EQ(axisWith("s"), -1.f);
    ASSERT_EQ(b.rebindKey("Forward", "i"), "");
    EXPECT_EQ(axisWith("i"), 1.f);
    EXPECT_EQ(axisWith("w"), 0.f) << "the old key no longer moves";
    in.push(nh::InputEvent::padDown("dpad up"));
    world.runFrames(1);
    EXPECT_EQ(b.axis("Vertical"), 1.f) << "a gamepad button bound to a move action moves too";
    // The "dpad up" press was never released, so Forward 2 gives +1 and Back gives -1, which add
    // up to 0.
    in.pressKey("s");
    world.runFrames(1);
    EXPECT_EQ(b.axis("Vertical"), 0.f) << "both ways held";
}

TEST(Input, AGamepadUnpluggedLetsGoOfWhatItHeld) {
    nh::World world;
    auto& input = world.system<nh::Input>();
    auto& in = input.scripted();
    in.push(nh::InputEvent::padConnected("pad"));
    in.push(nh::InputEvent::padDown("left trigger"));
    in.push(nh::InputEvent::padAxis("left y", 0.9f));
    world.runFrames(1);
    EXPECT_TRUE(input.getPadButton("left trigger"));
    EXPECT_FLOAT_EQ(input.padAxis("left y"), 0.9f);
    // No button release or centred stick is sent. Disconnecting alone must clear both, and the
    // trigger still gets its one-frame up edge so that code waiting for a release is not left
    // hanging.
    in.push(nh::InputEvent::padDisconnected());
    world.runFrames(1);
    EXPECT_FALSE(input.getPadButton("left trigger"));
    EXPECT_TRUE(input.getPadButtonUp("left trigger"));
    EXPECT_EQ(input.padAxis("left y"), 0.f);
    EXPECT_FALSE(input.gamepadConnected());
}

}  // namespace
