#include "app/Cli.h"

#include "app/AllTypes.h"
#include "app/Checker.h"
#include "app/ScenarioRunner.h"
#include "engine/app/Application.h"
#include "engine/content/SceneList.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/store/Preferences.h"
#include "engine/window/Window.h"
#include "game/GameTypes.h"

#include <CLI/CLI.hpp>

#include <ostream>

#ifndef NH_VERSION
#define NH_VERSION "0.0.0"
#endif

namespace nh::app {

namespace {

// The game in a window on the real clock, with the user's preference store.
int playInWindow(content::Registry& registry, const std::string& sceneName, const std::string& prefsFile, int frames,
                 const std::string& screenshot, std::ostream& err) {
    game::ResetAllStatics();
    World world;
    world.makeCurrent();
    if (prefsFile.empty())
        world.system<Preferences>().use(PreferenceStore::openDefault());
    else
        world.system<Preferences>().openFile(prefsFile);
    world.system<Application>().setVersion(NH_VERSION);
    auto& loader = content::SceneLoader::of(world);
    loader.setRegistry(registry);
    if (!loader.loadScene(sceneName)) {
        for (auto& e : loader.lastErrors()) err << e.toString() << "\n";
        err << "nighthouse play: scene '" << sceneName << "' could not be loaded\n";
        return 2;
    }
    WindowOptions options;
    options.maxFrames = frames;
    options.screenshotPath = screenshot;
    options.fixedFrameRate = frames > 0;
    return runWindow(world, options);
}

}  // namespace

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App cli{"Night House: a first-person horror escape game.", "nighthouse"};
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

    auto* run = cli.add_subcommand("run", "Run a scenario headless on the simulated clock");
    std::string scenario;
    bool trace = false;
    run->add_option("scenario", scenario, "The scenario file (YAML)")->required();
    run->add_flag("--trace", trace, "Also print every log line with its frame and times");

    auto* check = cli.add_subcommand("check", "Load scenes and their assets and report every error");
    std::vector<std::string> scenes;
    bool components = false;
    check->add_option("scenes", scenes, "Scenes of the build (or scene files) to check; default: all");
    check->add_flag("--components", components, "List every registered type, its fields and operations as JSON lines");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e, out, err);
        return code == 0 ? 0 : 2;
    }
    if (version) {
        out << "nighthouse " << NH_VERSION << "\n";
        return 0;
    }

    content::Registry& registry = content::Registry::global();
    if (!contentDir.empty()) registry.setContentRoot(contentDir);
    content::registerAllTypes();

    if (*run) {
        RunOptions options;
        options.trace = trace;
        options.prefsFile = prefs;
        options.resetStatics = [] { game::ResetAllStatics(); };
        ScenarioRunner runner(registry, out, err);
        return runner.runFile(scenario, options);
    }
    if (*check) {
        Checker checker(registry, out, err);
        return components ? checker.listComponents() : checker.checkScenes(scenes);
    }
    if (*play) {
        content::ContentErrors errors;
        auto list = content::SceneList::load(registry.contentRoot() / "scenes.yaml", "scenes.yaml", registry, errors);
        for (auto& e : errors) err << e.toString() << "\n";
        if (!list) return 2;
        if (!scene.empty() && !list->find(scene)) {
            err << "nighthouse play: scene '" << scene << "' is not in the build's scene list\n";
            return 2;
        }
        return playInWindow(registry, scene.empty() ? list->first() : scene, prefs, frames, screenshot, err);
    }
    out << cli.help();
    return 0;
}

}  // namespace nh::app
