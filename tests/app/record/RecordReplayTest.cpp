// `play --record` writes a window session as a scenario; `run` replays it headless
// and reaches the same state (the recorded last line expects the session's $digest).
// The session is played with synthetic SDL events: the pointer clicks the menu's
// "Nightmare" mode and a key is tapped.
#include "app/AllTypes.h"
#include "app/Cli.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/reflect/Registry.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}

void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

TEST(RecordReplay, AWindowSessionReplaysHeadlessToTheSameDigest) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    nh::content::registerAllTypes();
    const fs::path dir = fs::temp_directory_path() / ("nh_record_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "session.yaml";

    nh::app::PlayOptions play;
    play.scene = "Main";
    play.frames = 90;
    play.record = file.string();
    play.onFrame = [](int frame) {
        // SDL's window coordinates: from the top-left. "Nightmare" sits right of centre, 290 px down.
        switch (frame) {
            case 5: pushMouse(SDL_MOUSEMOTION, 1000, 290); break;
            case 6: pushMouse(SDL_MOUSEBUTTONDOWN, 1000, 290); break;
            case 9: pushMouse(SDL_MOUSEBUTTONUP, 1000, 290); break;
            case 12: pushKey(SDL_KEYDOWN, SDLK_e); break;
            case 14: pushKey(SDL_KEYUP, SDLK_e); break;
            default: break;
        }
    };
    std::ostringstream err;
    ASSERT_EQ(nh::app::playInWindow(nh::content::Registry::global(), play, err), 0) << err.str();

    std::ifstream in(file);
    std::stringstream recorded;
    recorded << in.rdbuf();
    const std::string text = recorded.str();
    EXPECT_NE(text.find("{kind: MouseButtonDown, button: 0, at: [1000, 430]}"), std::string::npos) << text;
    EXPECT_NE(text.find("{kind: KeyDown, key: \"e\"}"), std::string::npos) << text;
    EXPECT_NE(text.find("  - expect: {\"$digest\": \""), std::string::npos) << text;

    nh::app::RunOptions options;
    options.version = NH_PROJECT_VERSION;
    std::ostringstream out, runErr;
    nh::app::ScenarioRunner runner(nh::content::Registry::global(), out, runErr);
    EXPECT_EQ(runner.runFile(file, options), nh::app::ScenarioRunner::kPassed) << out.str() << runErr.str() << text;

    // The replay is of this session: without its input the game ends elsewhere.
    std::string withoutInput;
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);)
        if (l.find("events:") == std::string::npos) withoutInput += l + "\n";
    std::ostringstream out2, err2;
    nh::app::ScenarioRunner again(nh::content::Registry::global(), out2, err2);
    EXPECT_EQ(again.runText(withoutInput, "no-input.yaml", dir, options), nh::app::ScenarioRunner::kFailed)
        << out2.str() << err2.str();
    fs::remove_all(dir);
}

}  // namespace
