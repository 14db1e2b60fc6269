/*
 * Turns the command-line arguments into one job and an exit status. runCli parses first, answers
 * --version at once, then registers the types and sets up the cache folders that the later
 * commands share through the global registry and the standard document cache. At most one
 * subcommand can be given; the branches test for it in turn, and with none the help is printed.
 * cookContent drives the scenario runner over the scene list, while playInWindow builds a World of
 * its own and hands it to the window module. A recorded session is written as scenario text, so
 * the run command can replay it.
 */
#include "app/Cli.h"

#include "app/AllTypes.h"
#include "app/Checker.h"
#include "app/autoplay/AutoplayCommand.h"
#include "app/autoplay/LevelMap.h"
#include "app/module/ProgramFolder.h"
#include "app/module/WindowModule.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioPaths.h"
#include "app/scenario/WorldDigest.h"
#include "engine/app/Application.h"
#include "engine/content/SceneList.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/ValueText.h"
#include "engine/core/World.h"
#include "engine/reflect/DocumentCache.h"
#include "engine/reflect/Registry.h"
#include "engine/store/Preferences.h"
#include "engine/window/SessionRecorder.h"
#include "engine/window/WindowEntry.h"
#include "game/GameTypes.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <ostream>
#include <sstream>

#ifndef NH_VERSION
#define NH_VERSION "0.0.0"
#endif

namespace nh::app {

namespace {

// "1280x720" into its two numbers, each from 1 to 8192.
bool parseSize(const std::string& text, int& width, int& height) {
    // For "1280x720" the x is at index 4, which gives "1280" and "720". A missing side, as in
    // "x720" or "1280x", is refused here, so number never sees an empty text.
    const auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto number = [](const std::string& s, int& out) {
        // At most four digits reach stoi, so it cannot overflow, and signs, spaces or a second x
        // are refused. "9999" passes this test and fails the range below.
        if (s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(s);
        return out >= 1 && out <= 8192;
    };
    // The numbers are stored before their range is tested, so after a false result width and
    // height may have changed and must not be used.
    return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}

// Runs every scene of the build's list for one frame with `folder` as the only cache
// folder, so that every content file those runs read, and every navigation mesh
// they build, is left cooked there.
int cookContent(const content::Registry& registry, const std::string& folder, std::ostream& err) {
    auto& cache = content::DocumentCache::standard();
    cache.setFolder(folder);
    // Without this, a document could be served from the prebuilt folder and its cooked form might
    // not end up in the folder asked for.
    cache.setPrebuiltFolder({});
    content::ContentErrors errors;
    auto list = content::SceneList::load(registry.contentRoot() / "scenes.yaml", "scenes.yaml", registry, errors);
    for (auto& e : errors) err << e.toString() << "\n";
    // Errors are printed even when a list comes back; only a missing list ends the command.
    if (!list) return 2;
    std::ostringstream lines;  // the runs' own output is not wanted
    ScenarioRunner runner(registry, lines, err);
    RunOptions options;
    options.resetStatics = [] { game::ResetAllStatics(); };
    options.version = NH_VERSION;
    int status = 0;
    for (const auto& entry : list->scenes()) {
        // The name is quoted so that spaces or YAML punctuation in it cannot change the scenario.
        // For a scene called scene1 the text begins with scene: "scene1", followed by the seed and
        // a single step of one frame.
        const std::string scenario = "scene: " + content::jsonQuote(entry.name) + "\nseed: 0\nsteps:\n  - frames: 1\n";
        if (runner.runText(scenario, "cook", registry.contentRoot(), options) != ScenarioRunner::kPassed) {
            err << "nighthouse cook: scene '" << entry.name << "' did not run\n";
            // One scene that fails makes the whole command return 2, but the loop goes on so the
            // remaining scenes are still cooked.
            status = 2;
        }
    }
    return status;
}

// The commands that draw need the window module: without it they stop at once, saying why.
bool windowModuleLoads(const char* command, std::ostream& err) {
    std::string why;
    // entry gives null when the module cannot be used and puts the reason in why.
    if (WindowModule::entry(why)) return true;
    err << "nighthouse " << command << ": " << why << "\n";
    return false;
}

}  // namespace

// The game in a window on the real clock, with the user's preference store; when
// recording, on the simulated clock with a fresh store, as a scenario run starts.
int playInWindow(content::Registry& registry, const PlayOptions& opt, std::ostream& err) {
    // Statics outlive a World, so they are reset before the new one is made and the scene starts
    // from their initial values.
    game::ResetAllStatics();
    World world;
    world.makeCurrent();
    // Recording changes four things below: the store, the seed, the clock and the input backend.
    // They have to match what the written scenario says, or its closing digest will not hold on
    // replay.
    const bool recording = !opt.record.empty();
    if (!opt.prefsFile.empty())
        world.system<Preferences>().openFile(opt.prefsFile);
    else if (!recording)
        world.system<Preferences>().use(PreferenceStore::openDefault());
    // The same seed is written as "seed: 0" in the session text, so the two must change together.
    // It is set before the scene loads, so random draws made during loading are covered too.
    if (recording) world.random().setSeed(0);
    // The store as the session starts, for the replay to start from.
    const std::string prefs = recording ? ScenarioPaths::preferencesText(world.system<Preferences>().store()) : "";
    // The version and the registry are both in place before loadScene, so code that runs during
    // loading can already use them.
    world.system<Application>().setVersion(NH_VERSION);
    auto& loader = content::SceneLoader::of(world);
    loader.setRegistry(registry);
    if (!loader.loadScene(opt.scene)) {
        for (auto& e : loader.lastErrors()) err << e.toString() << "\n";
        err << "nighthouse play: scene '" << opt.scene << "' could not be loaded\n";
        return 2;
    }
    WindowOptions options;
    options.maxFrames = opt.frames;
    options.screenshotPath = opt.screenshot;
    // A run with a frame limit uses a fixed frame rate and no adaptive scale, while a limit of 0
    // gives the opposite. The screenshot path is meant for the limited kind.
    options.fixedFrameRate = opt.frames > 0;
    options.adaptiveScale = opt.frames == 0;  // a player's session holds its frame rate
    options.decoupledClock = recording;
    options.onFrame = opt.onFrame;
    if (opt.phone) {
        options.width = kPhoneWidth;
        options.height = kPhoneHeight;
        options.mouseAsFinger = true;
    }
    // Points at the recorder owned by the window's input chain. It is set when wrapInput is called
    // and read in afterLastFrame, so it must not be used once runWindow has returned.
    SessionRecorder* recorder = nullptr;
    if (recording)
        options.wrapInput = [&recorder](std::unique_ptr<InputBackend> inner) -> std::unique_ptr<InputBackend> {
            // The recorder takes ownership of the real backend and stands in its place, so the
            // input passes through it on the way to the game. The raw pointer is taken before
            // ownership is handed over.
            auto r = std::make_unique<SessionRecorder>(std::move(inner));
            recorder = r.get();
            return r;
        };
    std::string session;
    if (recording)
        options.afterLastFrame = [&](World& w) {
            // Built while the world still holds its final state, because the digest describes
            // exactly that. The prefs line is dropped when the starting store was empty, and
            // without a recorder the steps hold only the closing expectation.
            session = "# A session recorded by nighthouse play --record: `nighthouse run` replays it headless.\n"
                      "scene: " + opt.scene + "\nfps: " + std::to_string(w.simulatedFrameRate()) + "\nseed: 0\n" +
                      (prefs == "{}" ? std::string() : "prefs: " + prefs + "\n") + "steps:\n" +
                      (recorder ? recorder->steps(w.time().frameCount()) : std::string()) +
                      "  - expect: {\"$digest\": \"" + WorldDigest::of(w, registry) + "\"}\n";
        };
    std::string why;
    // playInWindow can be called without runCli, so it looks for the module itself and does not
    // rely on the earlier check.
    const WindowEntry* window = WindowModule::entry(why);
    if (!window) {
        err << "nighthouse play: " << why << "\n";
        return 2;
    }
    const int status = window->runWindow(world, options);
    // A session that ended with an error is not written, and the window's own status is passed on
    // unchanged.
    if (!recording || status != 0) return status;
    std::ofstream file(opt.record);
    file << session;
    // Opening is not tested separately: a stream that failed to open stays in a failed state, so
    // this one test covers that as well.
    if (!file) {
        err << "nighthouse play: the session could not be written to " << opt.record << "\n";
        return 2;
    }
    return 0;
}

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App cli{"Night House: a first-person horror escape game.", "nighthouse"};
    // Zero subcommands are allowed, so a bare call parses without error and reaches the help text
    // at the end.
    cli.require_subcommand(0, 1);
    bool version = false;
    std::string prefs;
    std::string contentDir;
    cli.add_flag("--version", version, "Print the version and exit");
    cli.add_option("--prefs", prefs, "The preference store file (play default: the user's file; run: a fresh store in memory)");
    cli.add_option("--content", contentDir, "The content folder (default: the build's content/)");

    auto* play = cli.add_subcommand("play", "Play the game in a window");
    std::string scene;
    play->add_option("--scene", scene, "Open this scene of the build instead of the first one");
    int frames = 0;
    std::string screenshot;
    play->add_option("--frames", frames, "Stop after this many frames (0: play until the window closes)");
    play->add_option("--screenshot", screenshot, "With --frames: write the last frame to this PNG file");
    std::string record;
    play->add_option("--record", record, "Write the session as a scenario (YAML) that `run` replays to the same end");
    bool phone = false;
    play->add_flag("--phone", phone, "A phone-shaped window (19.5:9) where the mouse is one finger");

    auto* run = cli.add_subcommand("run", "Run a scenario headless on the simulated clock");
    std::string scenario;
    bool trace = false;
    run->add_option("scenario", scenario, "The scenario file (YAML)")->required();
    run->add_flag("--trace", trace, "Also print every log line with its frame and times");
    bool drawRun = false;
    std::string size = "1280x720";
    run->add_flag("--window", drawRun, "Draw every frame: in a window when there is a display, else offscreen");
    run->add_option("--size", size, "The screen size of the run and its screenshots, WIDTHxHEIGHT");

    auto* check = cli.add_subcommand("check", "Load scenes and their assets and report every error");
    std::vector<std::string> scenes;
    bool components = false;
    check->add_option("scenes", scenes, "Scenes of the build (or scene files) to check; default: all");
    check->add_flag("--components", components, "List every registered type, its fields and operations as JSON lines");
    bool solve = false;
    int solveSeeds = 5;
    check->add_flag("--solve", solve, "Play every level with the autoplayer, the clown off, in every mode");
    check->add_option("--seeds", solveSeeds, "With --solve: seeds per mode (default 5)")->check(CLI::Range(1, 1000));

    auto* autoplay = cli.add_subcommand("autoplay", "Let the bot play a level through the player's inputs");
    // The options are bound to the fields of this object, so a field whose option is not given
    // keeps the default from its own type. Like the other bound variables, it has to live until
    // parsing is done.
    autoplay::AutoplayCommandOptions auto_;
    std::string clownSwitch = "on";
    autoplay->add_option("scene", auto_.play.scene, "A level of the build or a scene file (default scene1)");
    autoplay->add_option("--mode", auto_.play.mode, "0 ghost, 1 baby, 2 adult, 3 nightmare (default 1)")->check(CLI::Range(0, 3));
    autoplay->add_option("--seed", auto_.play.seed, "The random seed (default 0)");
    autoplay->add_option("--clown", clownSwitch, "on or off (default on)")->check(CLI::IsMember({"on", "off"}));
    autoplay->add_option("--runs", auto_.runs, "Play this many runs (seeds seed, seed+1, ...) and print the figures")
        ->check(CLI::Range(1, 10000));
    autoplay->add_option("--record", auto_.recordFile, "Write the first run's actions to this file");
    autoplay->add_option("--inputs", auto_.inputsFile, "Write the first run's inputs as a scenario that replays it");
    autoplay->add_option("--menu", auto_.play.menu, "Start at this menu scene: tap the mode and Play, skip the intro");
    autoplay->add_flag("--use-everything", auto_.play.useEverything,
                       "Use every thing in reach once before leaving (speak to everyone)");
    autoplay->add_option("--map", auto_.mapFile, "Draw the level with the first run's route to this PNG");
    autoplay->add_option("--time-limit", auto_.play.timeLimit, "Game seconds before the bot gives up (default 900)");

    auto* map = cli.add_subcommand("map", "Draw a level from above as a PNG");
    std::string mapScene, mapOut, mapRoute;
    map->add_option("scene", mapScene, "A scene of the build or a scene file")->required();
    map->add_option("-o,--output", mapOut, "The PNG file to write")->required();
    map->add_option("--route", mapRoute, "An autoplay record whose route to draw");

    auto* cook = cli.add_subcommand("cook", "Run every scene of the build for a frame, keeping what they read cooked");
    std::string cookFolder;
    cook->add_option("folder", cookFolder, "The folder to keep the cooked files in")->required();

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives as an exception, with code 0, and exit prints the right
        // text for either case. Every other parse error becomes 2, whatever number the parser
        // library gives it.
        const int code = cli.exit(e, out, err);
        return code == 0 ? 0 : 2;
    }
    // Answered before types are registered or content is touched, so it works without a content
    // folder.
    if (version) {
        out << "nighthouse " << NH_VERSION << "\n";
        return 0;
    }

    content::Registry& registry = content::Registry::global();
    // The root is changed before any command reads from it, since the scene list and the scenes
    // are found through the registry.
    if (!contentDir.empty()) registry.setContentRoot(contentDir);
    content::registerAllTypes();
    // What the build cooked of its own content, beside the executable, serves a first
    // start; the user's cache folder still comes first, and off means off.
    if (auto& cache = content::DocumentCache::standard(); !cache.folder().empty())
        if (const auto here = programFolder(); !here.empty()) cache.setPrebuiltFolder(here / "cooked");

    // Handled before the window test because cooking draws nothing. It also replaces the cache
    // folders that were just set.
    if (*cook) return cookContent(registry, cookFolder, err);

    // Tested before any scene is loaded. run needs the module only with --window and autoplay only
    // with --map; check never asks for it.
    if ((*play && !windowModuleLoads("play", err)) || (*run && drawRun && !windowModuleLoads("run", err)) ||
        (*map && !windowModuleLoads("map", err)) || (*autoplay && !auto_.mapFile.empty() && !windowModuleLoads("autoplay", err)))
        return 2;

    if (*run) {
        RunOptions options;
        options.trace = trace;
        options.prefsFile = prefs;
        options.resetStatics = [] { game::ResetAllStatics(); };
        options.window = drawRun;
        options.version = NH_VERSION;
        // The size is checked for each run, even without --window, so a bad --size always ends the
        // command with 2.
        if (!parseSize(size, options.width, options.height)) {
            err << "nighthouse run: --size takes WIDTHxHEIGHT, each from 1 to 8192 (got '" << size << "')\n";
            return 2;
        }
        ScenarioRunner runner(registry, out, err);
        return runner.runFile(scenario, options);
    }
    if (*autoplay) {
        // The parser accepts only "on" and "off", so anything that is not "on" here means off.
        auto_.play.clown = clownSwitch == "on";
        return autoplay::runAutoplay(registry, auto_, out, err);
    }
    if (*map) {
        std::vector<autoplay::ActionLine> route;
        std::string why;
        if (!mapRoute.empty()) {
            route = autoplay::ActionLog::readFile(mapRoute, why);
            // A failed read is known by its message, not by an empty route. Without --route the
            // route stays empty and the level is drawn without one.
            if (!why.empty()) {
                err << "nighthouse map: " << why << "\n";
                return 2;
            }
        }
        if (!autoplay::drawLevelMap(registry, mapScene, route, mapOut, why)) {
            err << "nighthouse map: " << why << "\n";
            return 2;
        }
        return 0;
    }
    // Stands before the plain check, so --solve wins when --components is given as well.
    if (*check && solve) return autoplay::checkSolvable(registry, scenes, solveSeeds, out, err);
    if (*check) {
        Checker checker(registry, out, err);
        return components ? checker.listComponents() : checker.checkScenes(scenes);
    }
    if (*play) {
        content::ContentErrors errors;
        auto list = content::SceneList::load(registry.contentRoot() / "scenes.yaml", "scenes.yaml", registry, errors);
        for (auto& e : errors) err << e.toString() << "\n";
        if (!list) return 2;
        // Checked against the list before a world is made, so play opens only scenes of the build,
        // and a wrong name is reported before anything is loaded.
        if (!scene.empty() && !list->find(scene)) {
            err << "nighthouse play: scene '" << scene << "' is not in the build's scene list\n";
            return 2;
        }
        PlayOptions options;
        options.scene = scene.empty() ? list->first() : scene;
        options.prefsFile = prefs;
        options.frames = frames;
        options.screenshot = screenshot;
        options.phone = phone;
        options.record = record;
        return playInWindow(registry, options, err);
    }
    out << cli.help();
    return 0;
}

}  // namespace nh::app
