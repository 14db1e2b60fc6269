/*
 * Plays levels with the bot and reports the outcome as JSON lines on one stream and errors on the
 * other. runAutoplay repeats one setup with rising seeds, and takes the record, scenario and map
 * files from the first run while its bot still holds the log. checkSolvable goes through scenes,
 * modes and seeds without the clown. In both, a run that errors ends the command at once with
 * status 2, while an unfinished run is counted and leads to status 1.
 */
#include "app/autoplay/AutoplayCommand.h"

#include "app/autoplay/LevelMap.h"
#include "engine/reflect/Registry.h"
#include "engine/content/SceneList.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/ValueText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

#include <fmt/format.h>

#include <fstream>
#include <ostream>
#include <sstream>

namespace nh::autoplay {

namespace {

std::string summaryLine(const AutoplayResult& r) {
    std::string s = fmt::format("{{\"summary\": {{\"finished\": {}, \"time\": {:.1f}, \"catches\": {}, \"actions\": {}",
                                r.status == AutoplayResult::kFinished ? "true" : "false", r.time, r.catches, r.actions);
    if (!r.reason.empty()) s += ", \"reason\": " + content::jsonQuote(r.reason);
    // This is a plain string and not a format string, so both braces are written: one closes the
    // inner object, the other the line.
    return s + "}}";
}

// A level is a scene with a player in it.
bool isLevel(const content::Registry& registry, const std::string& scene) {
    // Statics outlive a World, so values left by the scene tried before are reset ahead of this
    // trial load. The world itself is local and goes away with the call.
    game::ResetAllStatics();
    World world;
    world.makeCurrent();
    auto& loader = content::SceneLoader::of(world);
    loader.setRegistry(registry);
    // Console output is off for the trial load alone, so the scenes' load messages do not mix with
    // the report.
    log::setConsoleOutput(false);
    const bool loaded = loader.loadScene(scene);
    log::setConsoleOutput(true);
    return loaded && world.findObjectWithTag("Player");
}

}  // namespace

int runAutoplay(const content::Registry& registry, const AutoplayCommandOptions& o, std::ostream& out, std::ostream& err) {
    int finished = 0, errors = 0, catches = 0;
    double time = 0.0;
    std::string firstReason;
    // Zero or a negative count still plays one run, and the exit status at the end uses the same
    // lower bound.
    for (int k = 0; k < std::max(1, o.runs); ++k) {
        AutoplayOptions play = o.play;
        // Seed 7 with three runs plays 7, 8 and 9, so any run of a series can be repeated alone by
        // its own seed.
        play.seed = o.play.seed + std::uint64_t(k);
        std::ostringstream lines;
        const bool first = k == 0;
        InputRecord inputs;
        // The recorder lives in this loop pass, so it outlasts the play call that fills it and is
        // still there when the scenario is written below.
        if (first && !o.inputsFile.empty()) play.inputs = &inputs;
        // One run: its actions go out as they happen; many: only each run's summary.
        Autoplayer bot(registry, o.runs <= 1 ? &out : nullptr, err);
        const AutoplayResult r = bot.play(play);
        if (r.status == AutoplayResult::kError) {
            err << "nighthouse autoplay: " << r.reason << "\n";
            return 2;
        }
        out << summaryLine(r) << "\n";
        if (r.status == AutoplayResult::kFinished) {
            ++finished;
            // Time is summed for finished runs, since the mean below divides by their number;
            // catches are summed over unfinished runs too.
            time += r.time;
        } else if (firstReason.empty()) {
            firstReason = r.reason;
        }
        catches += r.catches;
        (void)errors;
        if (first && !o.recordFile.empty()) {
            std::ofstream f(o.recordFile);
            if (!f) {
                err << "nighthouse autoplay: cannot write '" << o.recordFile << "'\n";
                return 2;
            }
            for (auto& l : bot.log().lines()) f << ActionLog::toJson(l) << "\n";
        }
        if (first && !o.inputsFile.empty()) {
            std::ofstream f(o.inputsFile);
            if (!f) {
                err << "nighthouse autoplay: cannot write '" << o.inputsFile << "'\n";
                return 2;
            }
            f << "# The autoplayer's inputs: " << content::jsonQuote(play.menu.empty() ? play.scene : play.menu)
              << fmt::format(", mode {}, seed {}, clown {}.\n", play.mode, play.seed, play.clown ? "on" : "off");
            f << "scene: " << content::jsonQuote(play.menu.empty() ? play.scene : play.menu) << "\n";
            f << "fps: 60\nseed: " << play.seed << "\nsteps:\n";
            // The recorded steps come first and the expectations after them, so a replay checks
            // the scene it ended in and, for a finished run, that the mission canvas is enabled.
            for (auto& step : inputs.steps) f << "  - " << step << "\n";
            f << "  - expect: {\"$scene\": " << content::jsonQuote(r.scene) << "}\n";
            if (r.status == AutoplayResult::kFinished && !r.missionScreen.empty())
                f << "  - expect: {" << content::jsonQuote(r.missionScreen + "#Canvas.enabled") << ": true}\n";
        }
        if (first && !o.mapFile.empty()) {
            std::string why;
            if (!drawLevelMap(registry, play.scene, bot.log().lines(), o.mapFile, why)) {
                err << "nighthouse autoplay: " << why << "\n";
                return 2;
            }
        }
    }
    if (o.runs > 1) {
        const int n = o.runs;
        // Four runs of which three finish in 100, 120 and 140 s give a completion of 0.75 and a
        // mean time of 120.0; with none finished the mean is written as 0.0.
        out << fmt::format("{{\"runs\": {}, \"mode\": {}, \"clown\": {}, \"completion\": {:.2f}, \"mean_time\": {:.1f}, "
                           "\"catches_per_run\": {:.2f}}}\n",
                           n, o.play.mode, o.play.clown ? "true" : "false", double(finished) / n,
                           finished ? time / finished : 0.0, double(catches) / n);
    }
    return finished == std::max(1, o.runs) ? 0 : 1;
}

int checkSolvable(const content::Registry& registry, const std::vector<std::string>& given, int seeds, std::ostream& out,
                  std::ostream& err) {
    std::vector<std::string> scenes = given;
    // Without given scenes the list comes from scenes.yaml, and isLevel loads each entry to keep
    // those with a player. Content errors are printed, but the check goes on as long as a list
    // came back.
    if (scenes.empty()) {
        content::ContentErrors errors;
        auto list = content::SceneList::load(registry.contentRoot() / "scenes.yaml", "scenes.yaml", registry, errors);
        for (auto& e : errors) err << e.toString() << "\n";
        if (!list) return 2;
        for (auto& s : list->scenes())
            if (isLevel(registry, s.name)) scenes.push_back(s.name);
    }
    int failed = 0;
    for (const std::string& scene : scenes)
        for (int mode = 0; mode < 4; ++mode)
            for (int seed = 0; seed < seeds; ++seed) {
                // A new bot for each run starts with an empty log, and the null stream keeps
                // single actions out of the report.
                Autoplayer bot(registry, nullptr, err);
                AutoplayOptions o;
                o.scene = scene;
                o.mode = mode;
                o.seed = std::uint64_t(seed);
                o.clown = false;
                const AutoplayResult r = bot.play(o);
                if (r.status == AutoplayResult::kError) {
                    err << "nighthouse check --solve: " << scene << ": " << r.reason << "\n";
                    return 2;
                }
                std::string line = fmt::format("{{\"solve\": {}, \"mode\": {}, \"seed\": {}, \"finished\": {}, \"time\": {:.1f}",
                                               content::jsonQuote(scene), mode, seed,
                                               r.status == AutoplayResult::kFinished ? "true" : "false", r.time);
                if (!r.reason.empty()) line += ", \"reason\": " + content::jsonQuote(r.reason);
                out << line << "}\n";
                // Flushed per run, so a long check shows its progress even through a pipe.
                out.flush();
                if (r.status != AutoplayResult::kFinished) ++failed;
            }
    // Two levels with three seeds make 2 * 4 * 3 = 24 runs, the 4 being the modes of the loop
    // above.
    out << fmt::format("{{\"solve summary\": {{\"levels\": {}, \"runs\": {}, \"unfinished\": {}}}}}\n", scenes.size(),
                       scenes.size() * 4 * std::size_t(seeds), failed);
    return failed ? 1 : 0;
}

}  // namespace nh::autoplay
