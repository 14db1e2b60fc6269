#pragma once
// Runs a scenario: loads a scene headless on the simulated clock and performs the
// scenario's steps (waits, input, calls, sets, prints and expectations), writing
// one JSON object per line for every print and every expectation that failed, and
// with `trace` every log line. See docs/scenarios.md for the format.
//
// Exit status: 0 when every expectation held, 1 when one failed, 2 for an error in
// the scenario or the content (reported with file:line:col on the error stream).
#include "engine/reflect/Node.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace nh::content {
class Registry;
}

namespace nh::app {

struct RunOptions {
    bool trace = false;
    // The preference store file; empty: a fresh store in memory.
    std::filesystem::path prefsFile;
    // Called before the run to put the game's static values back (game::ResetAllStatics).
    std::function<void()> resetStatics;
    // Draw every frame: in a window when a display is there, else offscreen.
    bool window = false;
    // The screen size of the run and of its screenshots.
    int width = 1280, height = 720;
    // The version the game shows (empty: the engine's default), as in a window.
    std::string version;
};

class ScenarioRunner {
public:
    ScenarioRunner(const content::Registry& registry, std::ostream& out, std::ostream& err);

    int runFile(const std::filesystem::path& scenario, const RunOptions& options);
    // `baseDir` is where a scene given as a file path is looked for first.
    int runText(std::string_view yaml, const std::string& source, const std::filesystem::path& baseDir,
                const RunOptions& options);

    static constexpr int kPassed = 0;
    static constexpr int kFailed = 1;
    static constexpr int kError = 2;

private:
    const content::Registry& registry_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace nh::app
