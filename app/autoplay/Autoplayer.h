#pragma once
// The autoplayer: loads a level headless on the simulated clock and plays it as a
// player would, through the on-screen joystick, look drags and taps only. It reads
// the puzzle from the level's components (LevelModel), walks paths on a mesh built
// for the player's capsule (PlayerNavigator), turns until the thing it wants shows
// as the focused object and taps the interact button. With the clown on it watches
// and listens for him and hides or runs.
//
// Result: 0 when the mission-complete screen shows, 1 when the level cannot be
// finished (with the reason), 2 for an error (a scene that does not load, ...).
#include "app/autoplay/ActionLog.h"
#include "app/autoplay/BotHands.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace nh::content {
class Registry;
}

namespace nh::autoplay {

struct AutoplayOptions {
    std::string scene = "scene1";  // a scene of the build or a scene file
    int mode = 1;                  // 0 ghost, 1 baby, 2 adult, 3 nightmare
    std::uint64_t seed = 0;
    bool clown = true;
    double timeLimit = 900.0;  // game seconds before the bot gives up
    // Start at this menu scene instead of the level: tap the mode's button and Play,
    // skip any dialog on the way, and play the level the menu loads.
    std::string menu;
    // Use every thing in reach once (speak to everyone, try every device) before
    // leaving; otherwise the way out comes first as soon as it can be reached.
    bool useEverything = false;
    // When set, every input the bot gives is written here as scenario steps.
    InputRecord* inputs = nullptr;
};

struct AutoplayResult {
    static constexpr int kFinished = 0;
    static constexpr int kUnfinished = 1;
    static constexpr int kError = 2;
    int status = kError;
    std::string reason;  // why it could not finish, or the error
    double time = 0.0;   // game time at the end
    int catches = 0;
    int actions = 0;
    std::string scene;          // the active scene at the end
    std::string missionScreen;  // the mission-complete screen's object, when it showed
};

class Autoplayer {
public:
    // `actions` receives the JSON action lines (may be null); `err` the errors.
    Autoplayer(const content::Registry& registry, std::ostream* actions, std::ostream& err);
    ~Autoplayer();

    AutoplayResult play(const AutoplayOptions& options);
    const ActionLog& log() const { return log_; }

private:
    class Game;
    const content::Registry& registry_;
    std::ostream& err_;
    ActionLog log_;
};

}  // namespace nh::autoplay
