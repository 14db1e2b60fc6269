/*
 * Feeds small YAML scenarios to a ScenarioRunner inside the test process and checks what a caller
 * would see: the status, the result lines and the error text. Every test goes through one helper,
 * which registers the test types, clears the static counter, runs the text against the fixtures
 * folder and hands back both streams. The scenarios drive a Counter component on the Player and
 * read it back through paths, so the expected numbers start from the values in room.yaml.
 */
#include "ScenarioTestTypes.h"

#include "app/scenario/ScenarioRunner.h"
#include "engine/reflect/Registry.h"

#include <gtest/gtest.h>

#include <sstream>

using nh::app::ScenarioRunner;

namespace {

struct Result {
    int status;
    std::string out, err;
};

// Counter::total is static and outlives a run, so it is zeroed here; otherwise one test's total
// would leak into the next. The types are registered before the runner is given the global
// registry, since scenes name them.
Result runScenario(const std::string& yaml, nh::app::RunOptions options = {}) {
    scenario_test::registerScenarioTestTypes();
    scenario_test::Counter::total = 0;
    std::ostringstream out, err;
    ScenarioRunner runner(nh::content::Registry::global(), out, err);
    const int status = runner.runText(yaml, "test.scenario.yaml", std::string(NH_TEST_DIR) + "/fixtures", options);
    return {status, out.str(), err.str()};
}

std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace

TEST(ScenarioRunner, AFailedExpectExitsOneAndPrintsTheFailingValue) {
    Result r = runScenario(R"(
scene: room.yaml
steps:
  - expect: {"Player#Counter.count": 3}
  - call: {target: "Player#Counter.Add", arg: 2}
  - expect: {"Player#Counter.count": 4, "Player.tag": Player}
  - expect: {"Nobody#Counter.count": 1}
)");
    EXPECT_EQ(r.status, ScenarioRunner::kFailed) << r.err;
    auto out = lines(r.out);
    ASSERT_EQ(out.size(), 2u) << r.out;
    EXPECT_EQ(out[0], R"({"expect": "Player#Counter.count", "expected": 4, "actual": 5, "frame": 0, "time": 0, "line": 6})");
    EXPECT_EQ(out[1], R"({"expect": "Nobody#Counter.count", "expected": 1, "actual": null, "error": "no object 'Nobody'", "frame": 0, "time": 0, "line": 7})");
}

TEST(ScenarioRunner, PrintsValuesOnTheSimulatedClockAndExitsZeroWhenEveryExpectHolds) {
    // At 10 fps the wait is 5 frames and two more make 7. The time is 7 times 0.1 in doubles,
    // hence the long 0.7000000000000001 in the text and a near comparison for $time. Hurt takes
    // lives from 7 to 6. Printing a component that is missing gives null and does not fail the
    // run.
    Result r = runScenario(R"(
scene: room.yaml
fps: 10
steps:
  - wait: 0.5
  - frames: 2
  - set: {"Player#Counter.lives": 7, "Player.position": [1, 2, 3], "static:Counter.total": 40}
  - call: "Player#Counter.Hurt"
  - print: ["$frame", "$time", "$scene", "$timeScale", "Player#Counter.lives", "Player.position", "static:Counter.total", "Player#Missing.x"]
  - expect: {"Player#Counter.lives": 6, "$frame": 7}
  - expect_near: {"$time": 0.7, "Player.position": [1, 2, 3.001], tolerance: 0.01}
)");
    EXPECT_EQ(r.status, ScenarioRunner::kPassed) << r.out << r.err;
    EXPECT_EQ(r.out,
              R"({"print": {"$frame": 7, "$time": 0.7000000000000001, "$scene": "room", "$timeScale": 1, "Player#Counter.lives": 6, "Player.position": [1, 2, 3], "static:Counter.total": 40, "Player#Missing.x": null}, "frame": 7, "time": 0.7000000000000001, "line": 9})"
              "\n");
}

TEST(ScenarioRunner, ExpectLogLooksAtLinesSinceThePreviousOne) {
    Result r = runScenario(R"(
scene: room.yaml
steps:
  - call: {target: "Player#Counter.Say", arg: hello}
  - expect_log: "Counter says hello"
  - expect_log: "Counter says hello"
)");
    EXPECT_EQ(r.status, ScenarioRunner::kFailed);
    auto out = lines(r.out);
    ASSERT_EQ(out.size(), 1u) << r.out;
    EXPECT_EQ(out[0], R"({"expect_log": "Counter says hello", "actual": null, "frame": 0, "time": 0, "line": 6})");
}

TEST(ScenarioRunner, TraceWritesEveryLogLineWithItsFrameAndTimes) {
    nh::app::RunOptions options;
    options.trace = true;
    Result r = runScenario("scene: room.yaml\nsteps:\n  - frames: 1\n  - call: {target: \"Player#Counter.Say\", arg: hi}\n",
                           options);
    EXPECT_EQ(r.status, ScenarioRunner::kPassed);
    // Searched for rather than compared whole, because a trace may hold other lines. Without an
    // 'fps' key one frame is a sixtieth of a second.
    EXPECT_NE(r.out.find(R"({"log": "Counter says hi", "level": "info", "frame": 1, "time": 0.016666666666666666, "realtime": 0.016666666666666666})"),
              std::string::npos)
        << r.out;
}

TEST(ScenarioRunner, ScenarioAndContentErrorsExitTwoWithTheirPlace) {
    struct Case {
        const char* yaml;
        const char* error;
    };
    const Case cases[] = {
        {"scene: room.yaml\nsteps:\n  - jump: 3\n", "test.scenario.yaml:3:5: unknown step 'jump'"},
        {"scene: room.yaml\nsteps:\n  - wait: soon\n", "test.scenario.yaml:3:11: 'wait' takes a number of seconds from 0 to 86400"},
        // Counts and waits beyond a day are refused, not wrapped (4294967297 frames once ran 1, 2147483648 ran 0).
        {"scene: room.yaml\nsteps:\n  - frames: 4294967297\n", "test.scenario.yaml:3:13: 'frames' takes a whole number from 0 to 86400000"},
        {"scene: room.yaml\nsteps:\n  - frames: 2147483648\n", "test.scenario.yaml:3:13: 'frames' takes a whole number from 0 to 86400000"},
        {"scene: room.yaml\nsteps:\n  - wait: 1e300\n", "test.scenario.yaml:3:11: 'wait' takes a number of seconds from 0 to 86400"},
        {"scene: room.yaml\nsteps:\n  - wait: .nan\n", "test.scenario.yaml:3:11: 'wait' takes a number of seconds from 0 to 86400"},
        {"scene: room.yaml\nsteps:\n  - key: notakey\n", "test.scenario.yaml:3:10: unknown key 'notakey'"},
        {"scene: room.yaml\nsteps:\n  - key_hold: left shfit\n", "test.scenario.yaml:3:15: unknown key 'left shfit'"},
        // A mode beyond 32 bits was stored as a text and read back as 0.
        {"scene: room.yaml\nprefs: {mode: 4294967296}\n",
         "test.scenario.yaml:2:15: preference 'mode' is a whole number beyond what the store keeps (-2147483648 to 2147483647)"},
        {"scene: room.yaml\nsteps:\n  - call: \"Player#Counter.Fly\"\n",
         "test.scenario.yaml:3:11: 'Counter' has no operation 'Fly'"},
        {"scene: room.yaml\nsteps:\n  - set: {\"Player#Counter.count\": lots}\n",
         "test.scenario.yaml:3:35: Player#Counter.count: expected a whole number, got 'lots'"},
        {"scene: Nowhere\n", "test.scenario.yaml:1:8: scene 'Nowhere' is not in the build's scene list (nor a .yaml file)"},
        {"scene: broken.yaml\n",
         "test.scenario.yaml:1:8: scene 'broken.yaml' could not be loaded"},
        {"steps: []\n", "test.scenario.yaml:1:1: a scenario names its 'scene'"},
        {"scene: room.yaml\nfps: 0\n", "test.scenario.yaml:2:6: 'fps' is a whole number from 1 to 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaml);
        Result r = runScenario(c.yaml);
        EXPECT_EQ(r.status, ScenarioRunner::kError);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
    // The content error itself is reported with its own place.
    Result r = runScenario("scene: broken.yaml\n");
    EXPECT_NE(r.err.find("fixtures/broken.yaml:4:26: object 'Player', component 'Counter', field 'count': expected a "
                         "whole number, got 'many'"),
              std::string::npos)
        << r.err;
}

TEST(ScenarioRunner, InitialPreferencesAreInAFreshStore) {
    Result r = runScenario(R"(
scene: room.yaml
prefs: {mode: 2, volume: 0.5, name: "Ann"}
steps:
  - frames: 1
  - expect: {"Player#Counter.mode": 2}
)");
    EXPECT_EQ(r.status, ScenarioRunner::kPassed) << r.out << r.err;
    // The next run starts with an empty store again.
    r = runScenario("scene: room.yaml\nsteps:\n  - frames: 1\n  - expect: {\"Player#Counter.mode\": -1}\n");
    // The -1 is what Counter shows when no mode is stored; a store kept from the run above would
    // give 2.
    EXPECT_EQ(r.status, ScenarioRunner::kPassed) << r.out << r.err;
}

TEST(ScenarioRunner, InputStepsDriveKeysTheJoystickAndWidgets) {
    // Each input is followed by frames before its effect is read. The key counts as one press
    // although three frames pass, and the stick keeps its position until the next stick step. The
    // tap on the button adds 10 to the starting count of 3.
    Result r = runScenario(R"(
scene: room.yaml
steps:
  - key: e
  - frames: 3
  - expect: {"Player#Counter.keyPresses": 1}
  - stick: [0, 1]
  - frames: 2
  - expect_near: {"Player#Counter.stick": [0, 1], tolerance: 0.01}
  - stick: [-0.5, 0]
  - frames: 1
  - expect_near: {"Player#Counter.stick": [-0.5, 0], tolerance: 0.01}
  - stick: [0, 0]
  - frames: 2
  - expect: {"Player#Counter.stick": [0, 0]}
  - tap: Canvas/Play
  - frames: 3
  - expect: {"Player#Counter.count": 13}
)");
    EXPECT_EQ(r.status, ScenarioRunner::kPassed) << r.out << r.err;
}

TEST(ScenarioRunner, FaceAndTeleportMoveThePlayer) {
    // Facing Spot at (4, 0, 3) from the origin is a yaw of atan2(4, 3), or 53.1301 degrees. The
    // turn has to come before the teleport, which moves the player onto Spot and leaves the
    // rotation as it was.
    Result r = runScenario(R"(
scene: room.yaml
steps:
  - face: Lamp
  - expect_near: {"Player.rotation": [0, 0, 0], "Player/Eyes.rotation": [0, 0, 0], tolerance: 0.01}
  - face: Spot
  - teleport: Spot
  - expect_near: {"Player.position": [4, 0, 3], "Player.rotation": [0, 53.1301, 0], tolerance: 0.01}
)");
    EXPECT_EQ(r.status, ScenarioRunner::kPassed) << r.out << r.err;
}
