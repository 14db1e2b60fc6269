/*
 * Builds two small screens, a timed message and a paper note, out of a canvas and child widgets,
 * then runs a world's clock and reads the widgets back. The two end differently: a message is
 * cleared by a Disable that falls due after its given game time, while a note stays until it is
 * closed. TextMessageControl keeps the registered screen in a static, so the message fixture
 * resets the statics before and after each test. Time passes through the world's frame calls,
 * which lets a test stop just before and just after a deadline.
 */
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/CanvasPaper.h"
#include "game/screens/TextMessageControl.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A message screen as a scene holds it: a disabled canvas with a text, a
// background image and an advert notice object under it. The root starts
// inactive so the fields are in place when the component is created, as the
// scene loader does it.
struct MessageScreen : ::testing::Test {
    MessageScreen() {
        TextMessageControl::ResetStatics();
        world.createScene("Level");
        root = &world.createObject("MessageCanvas");
        root->setActive(false);
        canvas = &root->addComponent<nh::Canvas>();
        canvas->setEnabled(false);
        text = &world.createObject("Text", root).addComponent<nh::Text>();
        image = &world.createObject("Background", root).addComponent<nh::Image>();
        ads = &world.createObject("AdsNotice", root);
        control = &root->addComponent<TextMessageControl>();
        control->messageTextItem = text;
        control->imageTextItem = image;
        control->imageTextAds = ads;
        root->setActive(true);
        world.stepFrame();
    }
    // This body runs before the members are destroyed, so the static is reset while the world and
    // the component it refers to still exist.
    ~MessageScreen() override { TextMessageControl::ResetStatics(); }

    nh::World world;
    nh::SceneObject* root = nullptr;
    nh::Canvas* canvas = nullptr;
    nh::Text* text = nullptr;
    nh::Image* image = nullptr;
    nh::SceneObject* ads = nullptr;
    TextMessageControl* control = nullptr;
};

TEST_F(MessageScreen, CreationRegistersItTakesItsOwnCanvasAndHidesTheParts) {
    EXPECT_EQ(TextMessageControl::Instance.get(), control);
    EXPECT_EQ(control->canvasParent.get(), canvas);
    EXPECT_FALSE(ads->activeSelf());
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(canvas->enabled());  // the scene starts it disabled; creation leaves it so
}

TEST_F(MessageScreen, AMessageIsClearedAfterItsTimeOfGameTimeAndStaysWhilePaused) {
    control->SetTextMessage("The door is locked", 5.f);
    EXPECT_TRUE(canvas->enabled());
    EXPECT_EQ(text->text(), "The door is locked");
    EXPECT_TRUE(image->enabled());

    world.runFor(2.0);
    world.time().setTimeScale(0.f);
    // With the time scale at 0 these ten seconds add nothing to the message's time. The count is
    // 2.0 s before the pause, 4.9 s after the next run and 5.1 s after the last one, so the 5 s
    // limit is crossed in the final 0.2 s.
    world.runFor(10.0);
    EXPECT_TRUE(canvas->enabled()) << "paused: game time stands still";
    EXPECT_EQ(text->text(), "The door is locked");

    world.time().setTimeScale(1.f);
    world.runFor(2.9);
    EXPECT_TRUE(canvas->enabled());
    world.runFor(0.2);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_EQ(text->text(), "");
    EXPECT_FALSE(image->enabled());
}

TEST_F(MessageScreen, TheEarliestPendingDisableClearsALaterMessage) {
    control->SetTextMessage("first", 5.f);
    world.runFor(3.0);
    // A new message does not cancel the Disable of the one before. The first is due at 5 s and
    // this one at 3 + 5 = 8 s, so at 4.9 s the second text still stands and at 5.1 s it is gone.
    control->SetTextMessage("second", 5.f);
    world.runFor(1.9);
    EXPECT_EQ(text->text(), "second");
    world.runFor(0.2);
    EXPECT_EQ(text->text(), "") << "the first message's Disable falls due 5 s after it";
    EXPECT_FALSE(canvas->enabled());
    // The second Disable still comes, on a screen that is already clear.
    control->SetTextMessage("third", 10.f);
    // The third message is set at 5.1 s and asks for 10 s, but this run goes to 8.1 s and so
    // passes the second Disable at 8 s.
    world.runFor(3.0);
    EXPECT_EQ(text->text(), "") << "the second message's Disable, 5 s after it, clears the third";
}

TEST_F(MessageScreen, TheAdvertNoticeAndAMessageGoTogetherWithTheFirstDisable) {
    control->ShowNotifyAds(5.f);
    EXPECT_TRUE(ads->activeSelf());
    EXPECT_FALSE(image->enabled()) << "the notice leaves the message parts as they are";
    world.runFor(1.0);
    control->SetTextMessage("Key taken", 5.f);
    // The notice's Disable is due at 5 s and the message's at 1 + 5 = 6 s. The run ends at 5.1 s,
    // so one Disable alone has cleared both.
    world.runFor(4.1);
    EXPECT_FALSE(ads->activeSelf());
    EXPECT_EQ(text->text(), "");
    EXPECT_FALSE(canvas->enabled());
}

TEST_F(MessageScreen, AnEmptyMessageStillShowsTheBackgroundForItsTime) {
    control->SetTextMessage("", 5.f);
    EXPECT_TRUE(canvas->enabled());
    EXPECT_TRUE(image->enabled());
    world.runFor(5.1);
    EXPECT_FALSE(image->enabled());
}

TEST_F(MessageScreen, ASecondScreenRemovesItselfWhileTheFirstLives) {
    nh::SceneObject& other = world.createObject("OtherCanvas");
    other.addComponent<nh::Canvas>();
    other.addComponent<TextMessageControl>();
    // The second screen's whole object goes, not just its component. Destruction takes effect with
    // the frame, so the lookup by name has to come after it.
    world.stepFrame();
    EXPECT_EQ(TextMessageControl::Instance.get(), control);
    EXPECT_EQ(world.findObjectByName("OtherCanvas"), nullptr);
}

TEST_F(MessageScreen, TheFirstScreenOfTheNextSceneRegistersItself) {
    nh::Scene& first = *world.activeScene();
    nh::Scene& next = world.createScene("Next");
    world.setActiveScene(next);
    // The next scene is made active first, so the world is not left without one. After this line
    // the fixture's root, canvas, text and control point at destroyed objects and must not be
    // used.
    world.unloadScene(first);
    world.stepFrame();
    EXPECT_FALSE(TextMessageControl::Instance) << "the old screen is gone with its scene";
    nh::SceneObject& o = world.createObject("NextCanvas");
    o.addComponent<nh::Canvas>();
    auto& second = o.addComponent<TextMessageControl>();
    // No frame runs between adding the component and this check: on an active object, registration
    // happens during creation.
    EXPECT_EQ(TextMessageControl::Instance.get(), &second);
}

TEST_F(MessageScreen, ShowUsesTheRegisteredScreenAndDropsTheMessageWithoutOne) {
    TextMessageControl::Show("Picked up", 5.f);
    EXPECT_EQ(text->text(), "Picked up");
    world.destroy(*root);
    world.stepFrame();
    TextMessageControl::Show("nobody listens", 5.f);  // no screen left: nothing happens, nothing throws
    // Six seconds also cover the 5 s Disable of "Picked up", whose screen was destroyed while it
    // was pending.
    world.runFor(6.0);
}

// The root is active here, unlike in MessageScreen, so the component is added before its two
// fields are set. They must be in place before the frame that ends the constructor.
struct NoteScreen : ::testing::Test {
    NoteScreen() {
        world.createScene("Level");
        nh::SceneObject& root = world.createObject("PaperCanvas");
        canvas = &root.addComponent<nh::Canvas>();
        canvas->setEnabled(false);
        text = &world.createObject("Text", &root).addComponent<nh::Text>();
        close = &world.createObject("Close", &root).addComponent<nh::Button>();
        paper = &root.addComponent<CanvasPaper>();
        paper->textMessage = text;
        paper->closeButton = close;
        world.stepFrame();
    }
    nh::World world;
    nh::Canvas* canvas = nullptr;
    nh::Text* text = nullptr;
    nh::Button* close = nullptr;
    CanvasPaper* paper = nullptr;
};

TEST_F(NoteScreen, OpensWithTheTextAndTheCloseButtonClosesAndClearsIt) {
    EXPECT_EQ(paper->canvasParent.get(), canvas);
    paper->ShowPaper("Dear diary");
    EXPECT_TRUE(canvas->enabled());
    EXPECT_EQ(text->text(), "Dear diary");
    world.runFor(30.0);
    EXPECT_TRUE(canvas->enabled()) << "a note stays open until it is closed";
    close->click();
    EXPECT_FALSE(canvas->enabled());
    EXPECT_EQ(text->text(), "");
}

TEST_F(NoteScreen, ASecondNoteReplacesTheText) {
    paper->ShowPaper("first note");
    // The note is opened again without being closed: the new text takes the place of the old one
    // and is not appended to it.
    paper->ShowPaper("second note");
    EXPECT_EQ(text->text(), "second note");
    paper->ClosePaper();
    paper->ShowPaper("third");
    EXPECT_EQ(text->text(), "third");
}

}  // namespace
}  // namespace game
