/*
 * Plays a keypad as a player would and checks what reaches its display, its door, the canvas and
 * the player's controller. The fixture links one pad to one door; key presses go in through
 * KeyController, and Keypad or KeyPadRay opens the canvas. A pad refuses entries until it holds a
 * code, which a test sets with SetCode or lets a generator deliver when its object starts. Frames
 * are stepped by hand, so a test decides when components start and how far a door has moved.
 */
#include "HouseFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/InputField.h"
#include "game/core/GameActions.h"
#include "game/interactables/CanvasInteract.h"
#include "game/interactables/CodeNumber.h"
#include "game/interactables/Door.h"
#include "game/interactables/KeyController.h"
#include "game/interactables/KeyPadController.h"
#include "game/interactables/KeyPadRay.h"
#include "game/interactables/Keypad.h"
#include "game/interactables/RandomCode.h"
#include "game/interactables/RandomCodeInLibrary.h"
#include "game/player/FirstPersonController.h"

namespace game {
namespace {

// A keypad as a scene wires it: the pad object with its controller, button
// handlers, interactable part, canvas switch and audio source; the display and
// the on-screen canvas; a linked door; the player's controller.
struct Keypads : testing::House {
    Keypads() {
        fps = &world.createObject("Player").addComponent<FirstPersonController>();
        nh::SceneObject& canvasObj = world.createObject("KeypadCanvas");
        canvas = &canvasObj.addComponent<nh::Canvas>();
        // The canvas starts hidden, so a test that finds it enabled knows that the keypad opened
        // it.
        canvas->setEnabled(false);
        display = &world.createObject("Display", &canvasObj).addComponent<nh::InputField>();

        nh::SceneObject& doorObj = world.createObject("VaultDoor");
        // The door is set up while inactive, so its action type and target rotation are in place
        // before it comes alive. The pad below is built the same way.
        doorObj.setActive(false);
        door = &doorObj.addComponent<Door>();
        door->_DoorActionType = DoorActionType::LerpRotation;
        door->ToRotation = {0.f, 90.f, 0.f};
        doorObj.setActive(true);

        pad = &world.createObject("Keypad");
        pad->setTag("KeyPad");
        pad->setActive(false);
        pad->addComponent<nh::AudioSource>().playOnAwake = false;
        controller = &pad->addComponent<KeyPadController>();
        controller->characterLim = 4;
        controller->codeText = display;
        controller->door = &doorObj;
        // The model and the pad are one object here, so a tag change made through the model shows
        // on pad.
        controller->keypadModel = pad;
        controller->beep = testing::clip("beep", 0.05f);
        controller->denied = testing::clip("denied", 0.3f);
        keys = &pad->addComponent<KeyController>();
        keypad = &pad->addComponent<Keypad>();
        pad->addComponent<CanvasInteract>().keyPadCanvas = canvas;
        pad->setActive(true);
        // One frame lets the new components start before the test body uses them.
        world.stepFrame();
    }
    // Presses one key per character, turning '7' into 7 by subtracting '0'. The string must hold
    // digits only, since another character would give a number outside 0 to 9. The presses take
    // the same path as a button, so the limit and the beep apply.
    void type(const std::string& digits) {
        for (char c : digits) keys->KeyPressNum(c - '0');
    }

    FirstPersonController* fps = nullptr;
    nh::Canvas* canvas = nullptr;
    nh::InputField* display = nullptr;
    Door* door = nullptr;
    nh::SceneObject* pad = nullptr;
    KeyPadController* controller = nullptr;
    KeyController* keys = nullptr;
    Keypad* keypad = nullptr;
};

TEST_F(Keypads, OpeningShowsTheKeypadAndStopsThePlayer) {
    keypad->Interact();
    EXPECT_TRUE(canvas->enabled());
    EXPECT_FALSE(fps->enabled());
    keys->KeyPressClose();
    EXPECT_FALSE(canvas->enabled());
    EXPECT_TRUE(fps->enabled());
}

// Enter is pressed twice, once on an empty display and once after 1000, so two denied sounds are
// due. The first press matters most: an empty entry must not count as equal to a code that was not
// set.
TEST_F(Keypads, AKeypadThatNeverReceivedACodeRefusesEveryEntryTheEmptyOneIncluded) {
    keypad->Interact();
    keys->KeyPressEnt();
    type("1000");
    keys->KeyPressEnt();
    world.stepFrame();
    EXPECT_FALSE(door->isOpen);
    EXPECT_EQ(played("denied"), 2);
    EXPECT_TRUE(canvas->enabled());
}

// With a limit of 4, the fifth press still beeps but the display stays at 1234. The field's own
// limit falls to 0 after clearing, and the second run of digits proves that this 0 does not block
// new typing.
TEST_F(Keypads, DigitsBeyondTheLimitOnlyBeepAndClearingStartsAgain) {
    type("12345");
    world.stepFrame();
    EXPECT_EQ(display->text(), "1234");
    EXPECT_EQ(display->characterLimit(), 4) << "the limit counts the digits typed";
    EXPECT_EQ(played("beep"), 5);
    keys->KeyPressClr();
    EXPECT_EQ(display->text(), "");
    EXPECT_EQ(display->characterLimit(), 0);
    type("9876");
    EXPECT_EQ(display->text(), "9876");
}

// Zero is a real limit here and does not mean unlimited.
TEST_F(Keypads, ALimitOfZeroAcceptsNoDigit) {
    controller->characterLim = 0;
    type("42");
    EXPECT_EQ(display->text(), "");
}

TEST_F(Keypads, AWrongCodeOnlySoundsDeniedAndKeepsTheDigits) {
    const struct {
        int limit;
        const char* typed;
    } cases[] = {{4, "4321"}, {4, "123"}, {5, "12345"}};  // wrong, short, one digit too many
    for (const auto& c : cases) {
        // The third case needs a limit of 5 so that 12345 fits on the display. It begins with the
        // right code 1234, so a comparison of the first four digits alone would wrongly accept it.
        controller->characterLim = c.limit;
        controller->SetCode(1234);
        // The cases share one pad, and a refused entry keeps its digits. Without clearing, the
        // second case would start from 4321 and have no room for 123.
        keys->KeyPressClr();
        keypad->Interact();
        type(c.typed);
        // The count of denied sounds runs on through the cases, so each case compares against its
        // own starting value: 0, then 2, then 4.
        const int before = played("denied");
        keys->KeyPressEnt();
        // The second press shows that a refusal leaves the pad usable and the digits in place, so
        // the same entry is refused again.
        keys->KeyPressEnt();
        world.stepFrame();
        EXPECT_EQ(played("denied"), before + 2) << c.typed;
        EXPECT_EQ(display->text(), c.typed);
        EXPECT_TRUE(canvas->enabled());
        EXPECT_FALSE(door->isOpen);
    }
}

TEST_F(Keypads, ClosingAndReopeningKeepsTheTypedDigits) {
    keypad->Interact();
    type("12");
    keys->KeyPressClose();
    keypad->Interact();
    EXPECT_EQ(display->text(), "12");
}

TEST_F(Keypads, TheRightCodeOpensTheDoorClosesTheKeypadAndUntagsIt) {
    controller->SetCode(5071);
    testing::Counter unlocked;
    unlocked.attach(controller->OnUnlockSuccess);
    bool closedFirst = false;
    // The listener records the state at the moment the event fires. The checks after Enter see
    // just the final state and could not tell whether the canvas closed before or after the
    // success actions.
    controller->OnUnlockSuccess.addListener([&] { closedFirst = !canvas->enabled() && fps->enabled(); });
    keypad->Interact();
    type("5071");
    keys->KeyPressEnt();
    EXPECT_TRUE(door->isOpen);
    EXPECT_EQ(unlocked.n, 1);
    EXPECT_TRUE(closedFirst) << "the keypad closes before the success actions";
    EXPECT_EQ(pad->tag(), "Untagged");
    EXPECT_FALSE(canvas->enabled());
    EXPECT_TRUE(fps->enabled());
}

TEST_F(Keypads, TheRightCodeWithABusyDoorDoesEverythingButOpenIt) {
    controller->SetCode(2222);
    door->OpenDoor();
    // The door opens for 1.5 seconds, longer than its default one-second move, so it is at rest
    // when told to close. At 0.2 seconds into closing it is still moving, which makes it busy when
    // the code is entered.
    world.runFor(1.5);
    door->CloseDoor();
    world.runFor(0.2);
    ASSERT_TRUE(door->busy());
    testing::Counter unlocked;
    unlocked.attach(controller->OnUnlockSuccess);
    keypad->Interact();
    type("2222");
    keys->KeyPressEnt();
    // The busy door ignores the request to open, yet the event, the closing and the untagging go
    // ahead, so the pad is used up even though the door stays shut.
    EXPECT_FALSE(door->isOpen);
    EXPECT_EQ(unlocked.n, 1);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_EQ(pad->tag(), "Untagged");
}

TEST_F(Keypads, GeneratedCodesLieBetween1000And9998AndReachTheirDisplays) {
    // Four displays of ten inactive digit meshes each.
    std::vector<std::vector<nh::SceneObject*>> meshes(4);
    nh::SceneObject& gen = world.createObject("CodeGenerator");
    // The generator stays inactive until its controller and four displays are linked, because it
    // hands out its code once it starts.
    gen.setActive(false);
    auto& code = gen.addComponent<RandomCode>();
    code.padController = controller;
    for (int i = 0; i < 4; ++i) {
        nh::SceneObject& d = world.createObject("Digit" + std::to_string(i));
        auto& display = d.addComponent<CodeNumber>();
        for (int k = 0; k < 10; ++k) {
            nh::SceneObject& m = world.createObject("Mesh" + std::to_string(k), &d);
            m.setActive(false);
            display.numberMeshs.emplace_back(&m);
            meshes[static_cast<std::size_t>(i)].push_back(&m);
        }
        code.codeNumbers.emplace_back(&display);
    }
    // The capture has to be in place before the generator starts, or the digits it logs would be
    // missed.
    nh::LogCapture cap;
    gen.setActive(true);
    world.stepFrame();
    ASSERT_TRUE(controller->code());
    const std::string text = *controller->code();
    ASSERT_EQ(text.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // The character at place i belongs to display i. For the code 5071, display 0 must show
        // mesh 5 and hide the other nine.
        const int digit = text[i] - '0';
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(meshes[i][static_cast<std::size_t>(k)]->activeSelf(), k == digit) << "display " << i;
    }
    // Counts the log lines that consist of a single digit, one for each place of the code. Other
    // log lines do not disturb the count.
    int logged = 0;
    for (const auto& line : cap.lines())
        if (line.text.size() == 1 && std::isdigit(static_cast<unsigned char>(line.text[0]))) ++logged;
    EXPECT_EQ(logged, 4);

    // Both starting values lie outside the allowed range, so the first draw replaces them.
    int lowest = 10000, highest = 0;
    // The range 1000 to 9998 holds 8999 values, so even draws hit each about twice in 20000 tries.
    // The ten values below 1010 then get about 22 hits together, which makes a miss at either end
    // very unlikely.
    for (int i = 0; i < 20000; ++i) {
        const int c = RandomCode::DrawCode();
        lowest = std::min(lowest, c);
        highest = std::max(highest, c);
    }
    EXPECT_GE(lowest, 1000);
    EXPECT_LE(highest, 9998);
    EXPECT_LT(lowest, 1010);
    EXPECT_GT(highest, 9985);
}

TEST_F(Keypads, ACodeInTheLibraryIsWrittenOnItsTextAndOpensItsKeypad) {
    nh::SceneObject& shelf = world.createObject("Shelf");
    shelf.setActive(false);
    auto& text = shelf.addComponent<nh::TextMesh>();
    auto& lib = shelf.addComponent<RandomCodeInLibrary>();
    lib.textMesh = &text;
    lib.padController = controller;
    shelf.setActive(true);
    world.stepFrame();
    ASSERT_TRUE(controller->code());
    EXPECT_EQ(text.text(), *controller->code());
    // The digits go in without opening the canvas first, as the controller takes key presses
    // either way.
    type(text.text());
    keys->KeyPressEnt();
    EXPECT_TRUE(door->isOpen);
}

TEST_F(Keypads, ADisplayWithoutADigitsMeshSkipsIt) {
    auto& display = world.createObject("Short").addComponent<CodeNumber>();
    nh::LogCapture cap;
    // The display has an empty mesh list, so there is no entry for 7. One logged line and no crash
    // is the expected result.
    display.SetNumber(7);
    EXPECT_EQ(cap.lines().size(), 1u);
}

TEST_F(Keypads, TheKeyboardRayHighlightsTheKeypadAndOpensItWithE) {
    game::GameActions::Define(world.system<nh::InputBindings>());
    // The pad lies 3 units along z and the crate 3 units along x, so turning the eye is enough to
    // change what the ray hits.
    pad->transform().setPosition({0.f, 0.f, 3.f});
    pad->addComponent<nh::BoxCollider>();
    nh::SceneObject& crate = world.createObject("Crate");
    crate.transform().setPosition({3.f, 0.f, 0.f});
    crate.addComponent<nh::BoxCollider>();
    nh::SceneObject& normal = world.createObject("CrosshairN");
    nh::SceneObject& high = world.createObject("CrosshairH");
    nh::SceneObject& eye = world.createObject("Eye");
    eye.setActive(false);
    auto& ray = eye.addComponent<KeyPadRay>();
    ray.crosshairN = &normal;
    ray.crosshairH = &high;
    ray.FPSController = fps;
    eye.setActive(true);
    auto& input = world.system<nh::Input>();
    // The cursor starts locked and hidden, as during play, so the later checks prove that opening
    // the keypad released it.
    input.setCursorLockState(nh::CursorLockMode::Locked);
    input.setCursorVisible(false);
    world.runFor(0.1);
    EXPECT_FALSE(normal.activeSelf());
    EXPECT_TRUE(high.activeSelf());
    EXPECT_EQ(ray.rayCastedObj.get(), pad);

    input.scripted().tapKey("e");
    world.runFor(0.05);
    EXPECT_TRUE(canvas->enabled());
    EXPECT_FALSE(fps->enabled());
    EXPECT_EQ(input.cursorLockState(), nh::CursorLockMode::None);
    EXPECT_TRUE(input.cursorVisible());
    // Closing takes two calls here: one check covers the hidden canvas, the other the player's
    // controller.
    ray.DisableUI();
    ray.EnablePlayer();
    EXPECT_FALSE(canvas->enabled());
    EXPECT_TRUE(fps->enabled());

    eye.transform().lookAt({3.f, 0.f, 0.f});  // something else: the crosshairs stay
    world.runFor(0.05);
    EXPECT_TRUE(high.activeSelf());
    eye.transform().lookAt({0.f, 5.f, 0.f});  // nothing
    world.runFor(0.05);
    EXPECT_TRUE(normal.activeSelf());
    EXPECT_FALSE(high.activeSelf());
}

}  // namespace
}  // namespace game
