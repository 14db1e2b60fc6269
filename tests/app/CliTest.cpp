/*
 * Runs the command line in-process and checks its exit status and the text it writes to both
 * streams. Every test goes through one helper that builds the arguments and captures the output.
 * In these tests status 0 means success, 1 a failed expectation or a check that found errors, and
 * 2 a request that could not be carried out. Expected texts are tied to fixture files and to the
 * registered test types, so a change there needs a change here.
 */
#include "ScenarioTestTypes.h"

#include "app/Cli.h"

#include <gtest/gtest.h>

#include "engine/store/PreferenceStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct Result {
    int status;
    std::string out, err;
};

// args is taken by value and the program name is inserted before any pointer is collected, because
// inserting can move the strings. The pointers in argv stay valid until the helper returns, which
// covers the whole run.
Result cli(std::vector<std::string> args) {
    scenario_test::registerScenarioTestTypes();
    args.insert(args.begin(), "nighthouse");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int status = nh::app::runCli(int(argv.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

const std::string kContentTests = std::string(NH_SOURCE_DIR) + "/content/tests/content/";
const std::string kFixtures = std::string(NH_TEST_DIR) + "/fixtures/";

}  // namespace

TEST(Cli, PrintsTheBuildsVersionAndHelp) {
    Result v = cli({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, std::string("nighthouse ") + NH_PROJECT_VERSION + "\n") << "the version of the build, not a default";
    Result h = cli({"--help"});
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find("run"), std::string::npos);
    EXPECT_NE(h.out.find("--prefs"), std::string::npos);
    // An unknown command gives 2, the same status as a missing scenario file below.
    EXPECT_EQ(cli({"dance"}).status, 2);
    Result play = cli({"play", "--help"});
    EXPECT_NE(play.out.find("--phone"), std::string::npos) << play.out;
}

TEST(Cli, RunExitsWithTheScenariosStatus) {
    Result ok = cli({"run", kContentTests + "switch_off.yaml"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    // The whole output is compared, so key order and spacing count. Frame 3 at time 0.05 means
    // steps of 1/60 second.
    EXPECT_EQ(ok.out, R"({"print": {"Lamp.active": false, "$frame": 3}, "frame": 3, "time": 0.05, "line": 8})"
                      "\n");
    // An expectation that does not hold gives 1 and reports both values on the output stream, not
    // the error stream.
    Result bad = cli({"run", kContentTests + "switch_wrong.yaml"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find(R"({"expect": "Lamp.active", "expected": true, "actual": false)"), std::string::npos)
        << bad.out;
    // A file that cannot be found is told apart from a failed scenario by status 2.
    Result missing = cli({"run", kContentTests + "nothing.yaml"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nothing.yaml: no such file"), std::string::npos);
}

TEST(Cli, CheckReportsEveryErrorWithItsPlace) {
    Result clean = cli({"check", kFixtures + "room.yaml"});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out, "1 scene checked, 0 errors\n");
    // One good scene, one broken file and one unknown name: the check goes on past the first
    // error, so the totals are 3 scenes and 2 errors. An unknown scene name gives 1 here, while
    // play answers 2.
    Result broken = cli({"check", kFixtures + "room.yaml", kFixtures + "broken.yaml", "NotAScene"});
    EXPECT_EQ(broken.status, 1);
    // The position 4:26 is part of the expected text, so moving the bad value within the fixture
    // breaks this test.
    EXPECT_NE(broken.err.find("broken.yaml:4:26: object 'Player', component 'Counter', field 'count': expected a whole "
                              "number, got 'many'"),
              std::string::npos)
        << broken.err;
    EXPECT_NE(broken.err.find("scene 'NotAScene' is not in the build's scene list"), std::string::npos) << broken.err;
    EXPECT_EQ(broken.out, "3 scenes checked, 2 errors\n");
}

TEST(Cli, CheckComponentsListsTypesWithFieldsDefaultsAndOperations) {
    Result r = cli({"check", "--components"});
    EXPECT_EQ(r.status, 0);
    // Matches literal JSON, so the order, types and defaults of Counter's fields matter.
    // keyPresses carries a scene flag of false, which count does not.
    EXPECT_NE(r.out.find(R"({"name": "Counter", "kind": "component", "fields": [{"name": "count", "type": "int", "default": 0}, )"
                         R"({"name": "keyPresses", "type": "int", "default": 0, "scene": false}, )"),
              std::string::npos)
        << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find(R"({"name": "lives", "type": "observable<int>", "default": 3}], "operations": [{"name": "Add", "arg": "int"}, {"name": "Say", "arg": "string"}, {"name": "Hurt", "arg": "none"}, {"name": "Take", "arg": "int"}, {"name": "Name", "arg": "none"}, {"name": "Music", "arg": "string"}, {"name": "StopMusic", "arg": "float"}, {"name": "MusicVolume", "arg": "float"}], "statics": [{"name": "total", "type": "int"}]})"),
              std::string::npos);
    // One JSON object per line.
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        // The assertion leaves the test on an empty line, since front and back must not be called
        // on an empty string.
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.front(), '{');
        EXPECT_EQ(line.back(), '}');
    }
}

// The name is refused with the same message that check gives, but with status 2.
TEST(Cli, PlayRefusesASceneOutsideTheBuild) {
    Result unknown = cli({"play", "--scene", "Attic"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("scene 'Attic' is not in the build's scene list"), std::string::npos) << unknown.err;
}

TEST(Cli, PrefsPointsTheRunAtAStoreFile) {
    const auto dir = std::filesystem::temp_directory_path() / "nh_cli_prefs";
    // Clears what an interrupted earlier run may have left, so the store starts empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // The block ends the store's lifetime before the command line opens the same file.
        nh::PreferenceStore store(dir / "prefs.sqlite3");
        store.setInt("mode", 5);
    }
    {
        // Leaving this block closes the stream, so the scenario is fully written before it is run.
        std::ofstream s(dir / "mode.yaml");
        s << "scene: " << kFixtures << "room.yaml\nsteps:\n  - frames: 1\n  - expect: {\"Player#Counter.mode\": 5}\n";
    }
    Result withFile = cli({"--prefs", (dir / "prefs.sqlite3").string(), "run", (dir / "mode.yaml").string()});
    EXPECT_EQ(withFile.status, 0) << withFile.out << withFile.err;
    // The same scenario without the store must fail; this shows that the 5 came from the file and
    // is not a default.
    Result fresh = cli({"run", (dir / "mode.yaml").string()});
    EXPECT_EQ(fresh.status, 1) << fresh.out << fresh.err;
    std::filesystem::remove_all(dir);
}
