#pragma once
// The command-line side of the autoplayer: `nighthouse autoplay` (one run or many,
// with a record and a map of the route) and `nighthouse check --solve` (every
// shipped level in every mode with several seeds, the clown off).
#include "app/autoplay/Autoplayer.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace nh::autoplay {

struct AutoplayCommandOptions {
    AutoplayOptions play;
    int runs = 1;            // with more than one, seeds seed, seed+1, ... and the figures
    std::string recordFile;  // the action lines of the (first) run
    std::string mapFile;     // the level's map with the (first) run's route
    std::string inputsFile;  // the (first) run's inputs as a scenario that replays it
};

// Exit status: 0 when every run finished, 1 when one did not, 2 for an error.
int runAutoplay(const content::Registry& registry, const AutoplayCommandOptions& options, std::ostream& out,
                std::ostream& err);

// Every level (the build's scenes that hold a player, or the given ones) in modes
// 0..3 with seeds 0..seeds-1, the clown off; one line per run and a summary.
int checkSolvable(const content::Registry& registry, const std::vector<std::string>& scenes, int seeds,
                  std::ostream& out, std::ostream& err);

}  // namespace nh::autoplay
