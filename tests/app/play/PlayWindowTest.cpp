// The shipped level in a real window under a virtual display, played with
// synthetic SDL events as a player's keyboard, mouse and gamepad would send them.
// Placing the player in front of a thing is fixture setup; every action under
// test goes through the window's events.
#include "app/AllTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/content/SceneLoader.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/render/Camera.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Preferences.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "game/GameTypes.h"
#include "game/core/GameController.h"
#include "game/core/GameSettings.h"
#include "game/interactables/InventoryController_Fuse.h"
#include "game/player/CursorCapture.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerDie.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// A fresh preference file per test; a second run of the game can open it again.
struct PrefsFile {
    fs::path dir = fs::temp_directory_path() / fs::path("nh-play-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(std::rand()));
    PrefsFile() { fs::create_directories(dir); }
    ~PrefsFile() { fs::remove_all(dir); }
    fs::path file() const { return dir / "prefs.sqlite3"; }
};

fs::path shotPath(const std::string& name) {
    const char* d = std::getenv("NH_SHOT_DIR");
    return fs::path(d && *d ? d : fs::temp_directory_path().string()) / name;
}

// One run of the game: the level loaded into a world with the given store.
class Game {
public:
    explicit Game(const fs::path& prefs, const std::string& scene = "scene1") {
        nh::log::setConsoleOutput(false);
        nh::content::registerAllTypes();
        game::ResetAllStatics();
        world_.makeCurrent();
        world_.system<nh::Preferences>().openFile(prefs);
        auto& loader = nh::content::SceneLoader::of(world_);
        loader.setRegistry(nh::content::Registry::global());
        loaded_ = loader.loadScene(scene);
    }
    bool loaded() const { return loaded_; }
    nh::World& world() { return world_; }

    // Runs `frames` window frames at a fixed 60 fps; `each` is called before each
    // frame's events are read. False when no window could be opened.
    bool play(int frames, std::function<void(int)> each = {}, std::map<int, std::string> shots = {}) {
        nh::WindowOptions opt;
        opt.maxFrames = frames;
        opt.fixedFrameRate = true;
        opt.onFrame = std::move(each);
        opt.screenshots = std::move(shots);
        // A virtual display has no window manager to give the window focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        return nh::runWindow(world_, opt) == 0;
    }

    nh::SceneObject& find(const std::string& path) {
        nh::SceneObject* o = world_.findObjectByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    game::FirstPersonController& player() { return *find("Player").getComponent<game::FirstPersonController>(); }

    // Stands the player `distance` metres from the thing, looking at it.
    void standBefore(const std::string& path, float distance) {
        nh::SceneObject& p = find("Player");
        const glm::vec3 at = find(path).transform().position();
        glm::vec3 from = p.transform().position();
        glm::vec3 d = at - from;
        d.y = 0.f;
        d = glm::length(d) > 1e-3f ? glm::normalize(d) : glm::vec3(0.f, 0.f, 1.f);
        from = at - d * distance;
        from.y = p.transform().position().y;
        faceFrom(from, at);
    }
    void faceFrom(glm::vec3 from, glm::vec3 at) {
        nh::SceneObject& p = find("Player");
        p.transform().setPosition(from);
        const glm::vec3 d = at - from;
        p.transform().setEulerAngles({0.f, glm::degrees(std::atan2(d.x, d.z)), 0.f});
        nh::Camera* cam = p.getComponentInChildren<nh::Camera>(true);
        cam->transform().lookAt(at);
        player().m_MouseLook.Init(p.transform(), cam->transform());
    }

    float alphaOf(const std::string& path) {
        auto* g = find(path).getComponent<nh::CanvasGroup>();
        return g ? g->alpha() : 1.f;
    }

private:
    nh::World world_;
    bool loaded_ = false;
};

void pushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// A key pressed at frame `at` and released the frame after.
void tapKeyAt(int frame, int at, SDL_Keycode key) {
    if (frame == at) pushKey(key, true);
    if (frame == at + 1) pushKey(key, false);
}

void pushMouseMotion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
}

void pushClick(int frame, int at, glm::vec2 screen, int windowHeight = 720) {
    if (frame != at && frame != at + 1) return;
    SDL_Event e{};
    e.type = frame == at ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = frame == at ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(screen.x);
    e.button.y = windowHeight - static_cast<int>(screen.y);
    SDL_PushEvent(&e);
}

// A finger of a touch screen at `screen` (pixels, y up) in a window of `size`.
void pushFinger(Uint32 type, SDL_FingerID finger, glm::vec2 screen, glm::vec2 size = {1280.f, 720.f}) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = screen.x / size.x;
    e.tfinger.y = 1.f - screen.y / size.y;
    e.tfinger.pressure = 1.f;
    SDL_PushEvent(&e);
}

glm::vec2 centreOf(Game& g, const std::string& path) {
    for (auto& c : g.find(path).components())
        if (auto* w = dynamic_cast<nh::Widget*>(c.get())) return w->screenRect().center();
    return {0.f, 0.f};
}

float GameSettingsCaptions() { return game::GameSettings::Captions; }

constexpr int kOpening = 40;  // frames for the level's first moments (its settings window, the fade's start)

#define SKIP_WITHOUT_WINDOW(ok) \
    if (!(ok)) GTEST_SKIP() << "no window could be opened"

TEST(PlayWindow, InteractAndHideByKey) {
    PrefsFile prefs;
    Game g(prefs.file());
    ASSERT_TRUE(g.loaded());
    SKIP_WITHOUT_WINDOW(g.play(240));  // past the opening fade, for the picture
    g.standBefore("House/Entry/Fuse", 0.9f);

    // E works the Use button as a tap would: the fuse is taken once.
    SKIP_WITHOUT_WINDOW(g.play(6, [](int f) { tapKeyAt(f, 2, SDLK_e); }));
    auto* fuses = game::InventoryController_Fuse::FindInScene(g.world());
    ASSERT_NE(fuses, nullptr);
    EXPECT_EQ(fuses->inventoryFuses, 1);
    auto& counter = g.find("GameUI/Game Screen/Fuse Counter");
    EXPECT_TRUE(counter.activeSelf());
    EXPECT_EQ(counter.getComponent<nh::Text>()->text(), "Fuses 1/4");

    // Q in front of the cupboard hides; the controls give way and the button reads Leave.
    nh::SceneObject& cupboard = g.find("House/Entry/Cupboard");
    const glm::vec3 front = cupboard.transform().transformPoint({0.f, 0.f, -0.95f});
    g.faceFrom({front.x, g.find("Player").transform().position().y, front.z},
               cupboard.transform().transformPoint({0.f, 1.2f, 0.f}));
    SKIP_WITHOUT_WINDOW(g.play(8, [](int f) { tapKeyAt(f, 4, SDLK_q); }, {{7, shotPath("hiding.png").string()}}));
    EXPECT_EQ(game::GameController::playerState.value(), game::PlayerState::Hiding);
    EXPECT_EQ(g.alphaOf("GameUI/Game Screen/Joystick"), 0.f);
    EXPECT_EQ(g.alphaOf("GameUI/Game Screen/Interact Button"), 0.f);
    EXPECT_EQ(g.alphaOf("GameUI/Game Screen/Hide Button"), 1.f);
    EXPECT_EQ(g.find("GameUI/Game Screen/Hide Button").getComponent<nh::Text>()->text(), "Leave (Q)");

    SKIP_WITHOUT_WINDOW(g.play(6, [](int f) { tapKeyAt(f, 2, SDLK_q); }));
    EXPECT_EQ(game::GameController::playerState.value(), game::PlayerState::Normal);
    EXPECT_EQ(g.alphaOf("GameUI/Game Screen/Joystick"), 1.f);
    EXPECT_EQ(g.find("GameUI/Game Screen/Hide Button").getComponent<nh::Text>()->text(), "Hide (Q)");
}

TEST(PlayWindow, LooksWithTheCapturedMouseAndEscapePausesAndResumes) {
    PrefsFile prefs;
    Game g(prefs.file());
    ASSERT_TRUE(g.loaded());
    SKIP_WITHOUT_WINDOW(g.play(kOpening));
    auto* capture = g.find("Player").getComponent<game::CursorCapture>();
    EXPECT_TRUE(capture->Captured());

    // 100 pixels of mouse travel to the right turn the body by 20 degrees (0.2 per pixel).
    // A new window may take a few frames to be shown and let the pointer be captured
    // (more on a busy machine): the motion is made once relative mode is on.
    float yaw = 0.f;
    bool relative = false;
    std::string why;  // what SDL said, should relative mode never come
    SKIP_WITHOUT_WINDOW(g.play(240, [&](int f) {
        if (!relative && f >= 2 && SDL_GetRelativeMouseMode() == SDL_TRUE) {
            relative = true;
            yaw = g.find("Player").transform().eulerAngles().y;
            pushMouseMotion(100, 0);
        }
        if (f == 239 && !relative)
            why = std::string("SDL: '") + SDL_GetError() + "', keyboard focus " +
                  (SDL_GetKeyboardFocus() ? "on the window" : "nowhere") + ", mouse focus " +
                  (SDL_GetMouseFocus() ? "on the window" : "nowhere");
    }));
    ASSERT_TRUE(relative) << "the mouse is in relative mode while playing; " << why;
    EXPECT_NEAR(std::fmod(g.find("Player").transform().eulerAngles().y - yaw + 360.f, 360.f), 20.f, 0.5f);

    // Escape pauses: the window opens, the cursor is free; Escape again resumes.
    bool relativeWhilePaused = true;
    SKIP_WITHOUT_WINDOW(g.play(8,
                               [&](int f) {
                                   tapKeyAt(f, 2, SDLK_ESCAPE);
                                   if (f == 6) relativeWhilePaused = SDL_GetRelativeMouseMode() == SDL_TRUE;
                               },
                               {{7, shotPath("pause_panel.png").string()}}));
    EXPECT_TRUE(game::GameController::isPaused.value());
    EXPECT_TRUE(g.find("Settings Window").activeSelf());
    EXPECT_FALSE(capture->Captured());
    EXPECT_FALSE(relativeWhilePaused);

    SKIP_WITHOUT_WINDOW(g.play(6, [](int f) { tapKeyAt(f, 2, SDLK_ESCAPE); }));
    EXPECT_FALSE(game::GameController::isPaused.value());
    EXPECT_FALSE(g.find("Settings Window").activeSelf());
    EXPECT_TRUE(capture->Captured());
}

TEST(PlayWindow, MovesAndInteractsWithAGamepad) {
    PrefsFile prefs;
    Game g(prefs.file());
    ASSERT_TRUE(g.loaded());
    SKIP_WITHOUT_WINDOW(g.play(kOpening));
    g.standBefore("House/Entry/Fuse", 1.6f);
    const glm::vec3 start = g.find("Player").transform().position();
    const glm::vec3 forward = g.find("Player").transform().forward();

    SDL_Joystick* stick = nullptr;
    int pushedAt = -1, index = -1;
    // Plugged in while the game runs; once the game has it, the left stick is pushed
    // forward for 26 frames.
    SKIP_WITHOUT_WINDOW(g.play(60, [&](int f) {
        if (f == 1) {
            index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                        SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(index, 0) << SDL_GetError();
            stick = SDL_JoystickOpen(index);
            ASSERT_NE(stick, nullptr);
        }
        if (f > 1 && pushedAt < 0 && g.world().system<nh::Input>().gamepadConnected()) {
            SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
            pushedAt = f;
        }
        if (pushedAt >= 0 && f == pushedAt + 26) SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
        if (f == 59) {
            SDL_JoystickClose(stick);
            SDL_JoystickDetachVirtual(index);
        }
    }));
    EXPECT_GE(pushedAt, 0) << "the game opened the gamepad";
    const glm::vec3 moved = g.find("Player").transform().position() - start;
    EXPECT_GT(glm::dot(moved, forward), 0.5f) << "the left stick walks forward";

    // A press of A works the Use button; prompts now show the gamepad's buttons.
    g.standBefore("House/Entry/Fuse", 0.9f);
    std::string useLabel;
    pushedAt = -1;
    SKIP_WITHOUT_WINDOW(g.play(30, [&](int f) {
        if (f == 1) {
            index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                        SDL_CONTROLLER_BUTTON_MAX, 0);
            stick = SDL_JoystickOpen(index);
        }
        if (f > 1 && pushedAt < 0 && g.world().system<nh::Input>().gamepadConnected()) {
            SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
            pushedAt = f;
        }
        if (pushedAt >= 0 && f == pushedAt + 2) {
            useLabel = g.find("GameUI/Game Screen/Interact Button").getComponent<nh::Text>()->text();
            SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
        }
        if (f == 29) {
            SDL_JoystickClose(stick);
            SDL_JoystickDetachVirtual(index);
        }
    }));
    EXPECT_EQ(game::InventoryController_Fuse::FindInScene(g.world())->inventoryFuses, 1);
    EXPECT_EQ(useLabel, "Use (A)");
}

TEST(PlayWindow, WalksWithOneFingerOnTheJoystickWhileAnotherTurnsTheView) {
    PrefsFile prefs;
    Game g(prefs.file());
    ASSERT_TRUE(g.loaded());
    SKIP_WITHOUT_WINDOW(g.play(240));  // past the opening fade
    g.standBefore("House/Entry/Fuse", 2.4f);
    nh::SceneObject& p = g.find("Player");
    const glm::vec3 start = p.transform().position(), forward = p.transform().forward();
    const float yaw = p.transform().eulerAngles().y;
    const glm::vec2 stick = centreOf(g, "GameUI/Game Screen/Joystick");
    const glm::vec2 look{860.f, 430.f};  // the open touch field, right of the joystick
    glm::vec2 axisWhileBoth{0.f};
    // Finger 0 (touch screens number fingers from 0) holds the joystick pushed up; finger 1 lands while it is held and drags
    // 100 px to the right; finger 1 lifts, then finger 0.
    SKIP_WITHOUT_WINDOW(g.play(44, [&](int f) {
        if (f == 1) pushFinger(SDL_FINGERDOWN, 0, stick);
        if (f == 2) pushFinger(SDL_FINGERMOTION, 0, stick + glm::vec2(0.f, 100.f));
        if (f == 3) pushFinger(SDL_FINGERDOWN, 1, look);
        if (f >= 4 && f < 24) pushFinger(SDL_FINGERMOTION, 1, look + glm::vec2(5.f * static_cast<float>(f - 3), 0.f));
        if (f == 14) axisWhileBoth = g.player().RunAxis;
        if (f == 24) pushFinger(SDL_FINGERUP, 1, look + glm::vec2(100.f, 0.f));
        if (f == 36) pushFinger(SDL_FINGERUP, 0, stick + glm::vec2(0.f, 100.f));
    }));
    EXPECT_GT(axisWhileBoth.y, 0.8f) << "the joystick stays pushed while the other finger drags";
    EXPECT_NEAR(std::fmod(p.transform().eulerAngles().y - yaw + 360.f, 360.f), 20.f, 1.f)
        << "100 px of drag turn the view by 20 degrees";
    EXPECT_GT(glm::dot(p.transform().position() - start, forward), 0.4f) << "the player walked";
    EXPECT_EQ(g.player().RunAxis, glm::vec2(0.f)) << "lifting the finger lets the joystick go";
    EXPECT_EQ(g.world().system<nh::Input>().touchCount(), 0);
}

TEST(PlayWindow, HidesTheControlsWhileCaughtAndFreesTheCursor) {
    PrefsFile prefs;
    Game g(prefs.file());
    ASSERT_TRUE(g.loaded());
    SKIP_WITHOUT_WINDOW(g.play(kOpening));
    g.find("Player").getComponent<game::PlayerDie>()->OnDie();  // the catch itself is the clown's
    SKIP_WITHOUT_WINDOW(g.play(3));
    for (const char* c : {"Joystick", "Interact Button", "Hide Button", "Settings Button"})
        EXPECT_EQ(g.alphaOf(std::string("GameUI/Game Screen/") + c), 0.f) << c;
    EXPECT_FALSE(g.find("Player").getComponent<game::CursorCapture>()->Captured());
}

TEST(PlayWindow, RebindsAKeyAndKeepsItAndTheSettingsForTheNextRun) {
    PrefsFile prefs;
    {
        Game g(prefs.file());
        ASSERT_TRUE(g.loaded());
        SKIP_WITHOUT_WINDOW(g.play(240));  // past the opening fade
        const glm::vec2 controls = centreOf(g, "Settings Window/Controls");
        const glm::vec2 captions = centreOf(g, "Settings Window/Captions Switch");
        SKIP_WITHOUT_WINDOW(g.play(8, [&](int f) {
            tapKeyAt(f, 1, SDLK_ESCAPE);
            pushClick(f, 4, captions);
        }, {{7, shotPath("pause_panel.png").string()}}));
        EXPECT_TRUE(game::GameController::isPaused.value());
        EXPECT_EQ(g.find("Settings Window/Captions Switch").getComponent<nh::Text>()->text(), "Captions: On");

        SKIP_WITHOUT_WINDOW(g.play(4, [&](int f) { pushClick(f, 1, controls); }));
        ASSERT_TRUE(g.find("Controls Window").activeSelf());
        const glm::vec2 interactKey = centreOf(g, "Controls Window/Rows/Interact Key");
        // Q is Hide's: refused, with the reason. F is free: bound.
        SKIP_WITHOUT_WINDOW(g.play(12, [&](int f) {
            pushClick(f, 1, interactKey);
            tapKeyAt(f, 4, SDLK_q);
            pushClick(f, 7, interactKey);
            tapKeyAt(f, 9, SDLK_f);
        }, {{11, shotPath("controls_panel.png").string()}}));
        EXPECT_EQ(g.world().system<nh::InputBindings>().find("Interact")->key, "f");
        EXPECT_TRUE(g.find("Controls Window").activeSelf()) << "the key chose a binding and closed nothing";

        // Walking forward: S is Move back's, refused; I is free.
        const glm::vec2 forwardKey = centreOf(g, "Controls Window/Rows/Move Forward Key");
        const auto& message = *g.find("Controls Window/Message").getComponent<nh::Text>();
        std::string refusal;
        SKIP_WITHOUT_WINDOW(g.play(12, [&](int f) {
            pushClick(f, 1, forwardKey);
            tapKeyAt(f, 4, SDLK_s);
            if (f == 6) refusal = message.text();
            pushClick(f, 7, forwardKey);
            tapKeyAt(f, 9, SDLK_i);
        }));
        EXPECT_EQ(refusal, "S is already used by Move back");
        EXPECT_EQ(g.world().system<nh::InputBindings>().find("Move Forward")->key, "i");
    }
    // The next run: Captions are on, I walks forward and W no longer does, F
    // interacts and E no longer does.
    Game g(prefs.file());
    ASSERT_TRUE(g.loaded());
    SKIP_WITHOUT_WINDOW(g.play(kOpening));
    EXPECT_EQ(GameSettingsCaptions(), 1.f);
    const auto walked = [&g](SDL_Keycode key) {
        nh::SceneObject& p = g.find("Player");
        const glm::vec3 start = p.transform().position();
        g.play(30, [key](int f) {
            if (f == 1) pushKey(key, true);
            if (f == 25) pushKey(key, false);
        });
        return glm::dot(p.transform().position() - start, p.transform().forward());
    };
    g.standBefore("House/Entry/Fuse", 2.4f);
    EXPECT_LT(std::abs(walked(SDLK_w)), 0.05f) << "W is no longer a move key";
    EXPECT_GT(walked(SDLK_i), 0.4f) << "I walks forward";

    g.standBefore("House/Entry/Fuse", 0.9f);
    SKIP_WITHOUT_WINDOW(g.play(6, [](int f) { tapKeyAt(f, 2, SDLK_e); }));
    EXPECT_EQ(game::InventoryController_Fuse::FindInScene(g.world())->inventoryFuses, 0) << "E is no longer Interact";
    SKIP_WITHOUT_WINDOW(g.play(6, [](int f) { tapKeyAt(f, 2, SDLK_f); }));
    EXPECT_EQ(game::InventoryController_Fuse::FindInScene(g.world())->inventoryFuses, 1);
}

TEST(PlayWindow, CaptionsADoorOpeningNearbyAndTheGirlCryingUnderTheNewestLine) {
    PrefsFile prefs;
    {
        nh::PreferenceStore store(prefs.file());
        store.setFloat("Captions", 1.f);  // switched on in an earlier run
    }
    Game g(prefs.file());
    ASSERT_TRUE(g.loaded());
    // The girl's crying is heard from where the player starts and captioned at once;
    // it is captioned again 10 s later at the soonest. The door opens just before.
    SKIP_WITHOUT_WINDOW(g.play(560));
    g.standBefore("House/Doors/Kitchen Door/Panel", 1.0f);
    SKIP_WITHOUT_WINDOW(g.play(10, [](int f) { tapKeyAt(f, 2, SDLK_e); }));
    auto& caption = g.find("Captions/Caption Text");
    EXPECT_TRUE(caption.activeSelf());
    EXPECT_EQ(caption.getComponent<nh::Text>()->text(), "[A door opens, ahead, close]");

    // Near her picture the crying is captioned again: on the bottom line, the door's
    // moved up one.
    g.standBefore("House/Living/Crying Girl Picture", 3.0f);
    SKIP_WITHOUT_WINDOW(g.play(45, {}, {{44, shotPath("caption.png").string()}}));
    EXPECT_EQ(caption.getComponent<nh::Text>()->text(), "[A girl is crying, ahead, close]");
    auto& above = g.find("Captions/Caption Text 2");
    EXPECT_TRUE(above.activeSelf());
    EXPECT_EQ(above.getComponent<nh::Text>()->text(), "[A door opens, ahead, close]");
    EXPECT_FALSE(g.find("Captions/Caption Text 1").activeSelf());
}

TEST(PlayWindow, EscapeOnTheMenuAsksBeforeQuitting) {
    PrefsFile prefs;
    Game g(prefs.file(), "Main");
    ASSERT_TRUE(g.loaded());
    SKIP_WITHOUT_WINDOW(g.play(10));
    SKIP_WITHOUT_WINDOW(g.play(6, [](int f) { tapKeyAt(f, 2, SDLK_ESCAPE); }));
    EXPECT_TRUE(g.find("Menu/Quit Panel").activeSelf());
    EXPECT_FALSE(g.world().system<nh::Application>().quitRequested());
    SKIP_WITHOUT_WINDOW(g.play(6, [](int f) { tapKeyAt(f, 2, SDLK_ESCAPE); }));
    EXPECT_FALSE(g.find("Menu/Quit Panel").activeSelf()) << "Escape again stays";

    const glm::vec2 credits = centreOf(g, "Menu/Credits");
    SKIP_WITHOUT_WINDOW(g.play(6, [&](int f) { pushClick(f, 1, credits); }));
    EXPECT_TRUE(g.find("Menu/Credits Panel").activeSelf());
    SKIP_WITHOUT_WINDOW(g.play(6, [](int f) { tapKeyAt(f, 2, SDLK_ESCAPE); }));
    EXPECT_FALSE(g.find("Menu/Credits Panel").activeSelf());
    EXPECT_FALSE(g.find("Menu/Quit Panel").activeSelf()) << "Escape closed the credits only";

    // Escape, then the panel's Quit: the window closes before its last frame.
    int framesRun = 0;
    const glm::vec2 yes = {640.f - 140.f, 360.f - 40.f};
    SKIP_WITHOUT_WINDOW(g.play(30, [&](int f) {
        framesRun = f + 1;
        tapKeyAt(f, 2, SDLK_ESCAPE);
        pushClick(f, 6, yes);
    }));
    EXPECT_TRUE(g.world().system<nh::Application>().quitRequested());
    EXPECT_LT(framesRun, 30);
}

}  // namespace
