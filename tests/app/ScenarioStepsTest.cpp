// The steps and paths of a scenario, each shown by what it prints when it does not
// hold (and nothing when it does).
#include "ScenarioTestTypes.h"

#include "app/scenario/ScenarioPaths.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/store/PreferenceStore.h"
#include "engine/input/InputEvent.h"
#include "engine/reflect/Registry.h"
#include "engine/window/SessionRecorder.h"

#include <gtest/gtest.h>

#include <sstream>

using nh::app::ScenarioRunner;

namespace {

struct Result {
    int status;
    std::string out, err;
};

// Runs one whole scenario text with its own runner and streams. The name "steps.yaml" is what
// error places start with, and relative scene names are looked up in the fixtures folder.
Result run(const std::string& yaml, bool trace = false) {
    scenario_test::registerScenarioTestTypes();
    nh::app::RunOptions options;
    options.trace = trace;
    std::ostringstream out, err;
    ScenarioRunner runner(nh::content::Registry::global(), out, err);
    const int status = runner.runText(yaml, "steps.yaml", std::string(NH_TEST_DIR) + "/fixtures", options);
    return {status, out.str(), err.str()};
}

struct Case {
    const char* name;
    const char* steps;  // after "scene: ...\nsteps:\n"
    int status;
    const char* out;    // every line printed
};

// Each case loads the scene afresh, so changes made by one case do not reach the next. The output
// is compared whole: a step that holds but prints something breaks the case just as a missing line
// does.
void runCases(const char* scene, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = run(std::string("scene: ") + scene + "\nsteps:\n" + c.steps);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(ScenarioSteps, LogExpectationsConsumeUpToTheirLineCountAndSeeAbsence) {
    // In the first case "says one" uses up the log only as far as its own line, leaving "says two"
    // for the next step; the third step then finds no "one" behind it. In the second, a count of 2
    // uses up both lines, so only the later call remains and the actual count is 1. The third
    // shows that a forbidden text reports the full line it was found in.
    runCases("room.yaml", {
        {"two lines of one frame can both be expected",
         "  - call: {target: \"Player#Counter.Say\", arg: one}\n"
         "  - call: {target: \"Player#Counter.Say\", arg: two}\n"
         "  - expect_log: \"says one\"\n"
         "  - expect_log: \"says two\"\n"
         "  - expect_log: \"says one\"\n",
         1, "{\"expect_log\": \"says one\", \"actual\": null, \"frame\": 0, \"time\": 0, \"line\": 7}\n"},
        {"a count of a line",
         "  - call: {target: \"Player#Counter.Say\", arg: hi}\n"
         "  - call: {target: \"Player#Counter.Say\", arg: hi}\n"
         "  - expect_log: {text: \"says hi\", count: 2}\n"
         "  - call: {target: \"Player#Counter.Say\", arg: hi}\n"
         "  - frames: 1\n"
         "  - expect_log: {text: \"says hi\", count: 2}\n",
         1, "{\"expect_log\": \"says hi\", \"count\": 2, \"actual\": 1, \"frame\": 1, \"time\": 0.016666666666666666, \"line\": 8}\n"},
        {"a line that was not logged",
         "  - call: {target: \"Player#Counter.Say\", arg: boo}\n"
         "  - expect_no_log: \"says hello\"\n"
         "  - expect_no_log: \"says boo\"\n",
         1, "{\"expect_no_log\": \"says boo\", \"actual\": \"Counter says boo\", \"frame\": 0, \"time\": 0, \"line\": 5}\n"},
    });
}

TEST(ScenarioSteps, ExpectAbsentHoldsForMissingObjectsAndComponents) {
    // The first two steps hold for different reasons, a missing object and a missing component on
    // an object that exists, and print nothing. The last two fail, each with its own wording, and
    // the first failure does not stop the second from being checked.
    runCases("sound_room.yaml", {
        {"gone and there",
         "  - expect_absent: Nobody\n"
         "  - expect_absent: \"Player#AudioSource\"\n"
         "  - expect_absent: Radio\n"
         "  - expect_absent: \"Player#Counter\"\n",
         1, "{\"expect_absent\": \"Radio\", \"actual\": \"the object is there\", \"frame\": 0, \"time\": 0, \"line\": 5}\n"
            "{\"expect_absent\": \"Player#Counter\", \"actual\": \"the object has a Counter\", \"frame\": 0, \"time\": 0, \"line\": 6}\n"},
    });
}

TEST(ScenarioSteps, SeveralFingersTouchTheScreen) {
    // Spread is the second finger's position minus the first's: 300-100 gives 200, and after the
    // move (400-100, 150-100) gives [300, 50]. The last expect asks for 3 fingers on purpose, so
    // that the actual 0 after both are lifted is printed. The frames add up to 4, or 4/60 s.
    runCases("room.yaml", {
        {"two fingers down, moved apart and lifted",
         "  - touch: {id: 1, phase: down, at: [100, 100]}\n"
         "  - touch: {id: 2, phase: down, at: [300, 100]}\n"
         "  - frames: 1\n"
         "  - expect: {\"Player#Counter.fingers\": 2, \"Player#Counter.spread\": [200, 0]}\n"
         "  - touch: {id: 2, phase: move, at: [400, 150]}\n"
         "  - frames: 1\n"
         "  - expect: {\"Player#Counter.spread\": [300, 50]}\n"
         "  - touch: {id: 1, phase: up, at: [100, 100]}\n"
         "  - touch: {id: 2, phase: up, at: [400, 150]}\n"
         "  - frames: 2\n"
         "  - expect: {\"Player#Counter.fingers\": 3}\n",
         1, "{\"expect\": \"Player#Counter.fingers\", \"expected\": 3, \"actual\": 0, \"frame\": 4, \"time\": 0.06666666666666667, \"line\": 13}\n"},
    });
}

TEST(ScenarioSteps, PathsReadPreferencesScenesIndexedComponentsAndSources) {
    // A path without an index means the first component, so Counter.count and Counter[0].count
    // print the same 1. An index past the end is no scenario error: the expect fails with null and
    // a reason, and the later steps still run. Hum is already playing at frame 0, while Radio
    // starts on the call and has reached 6/60 = 0.1 s six frames later.
    Result r = run(R"(
scene: sound_room.yaml
prefs: {mode: 2, volume: 0.5, name: "Ann"}
steps:
  - print: ["prefs:mode", "prefs:volume", "prefs:name", "prefs:missing", "$scenes"]
  - print: ["Player#Counter[0].count", "Player#Counter[1].count", "Player#Counter.count"]
  - expect: {"Player#Counter[2].count": 3}
  - print: ["Hum#AudioSource.isPlaying", "Radio#AudioSource.isPlaying", "Radio#AudioSource.time"]
  - call: "Radio#AudioSource.Play"
  - frames: 6
  - print: ["Radio#AudioSource.isPlaying", "Radio#AudioSource.time"]
)");
    EXPECT_EQ(r.status, ScenarioRunner::kFailed) << r.err;
    // Preferences keep their kind when read: a whole number, a fraction and a quoted text. A key
    // that is not stored prints null without an error.
    EXPECT_EQ(r.out,
              R"({"print": {"prefs:mode": 2, "prefs:volume": 0.5, "prefs:name": "Ann", "prefs:missing": null, "$scenes": ["sound_room"]}, "frame": 0, "time": 0, "line": 5})"
              "\n"
              R"({"print": {"Player#Counter[0].count": 1, "Player#Counter[1].count": 2, "Player#Counter.count": 1}, "frame": 0, "time": 0, "line": 6})"
              "\n"
              R"({"expect": "Player#Counter[2].count", "expected": 3, "actual": null, "error": "object 'Player' has 2 Counter components", "frame": 0, "time": 0, "line": 7})"
              "\n"
              R"({"print": {"Hum#AudioSource.isPlaying": true, "Radio#AudioSource.isPlaying": false, "Radio#AudioSource.time": 0}, "frame": 0, "time": 0, "line": 8})"
              "\n"
              R"({"print": {"Radio#AudioSource.isPlaying": true, "Radio#AudioSource.time": 0.1}, "frame": 6, "time": 0.1, "line": 11})"
              "\n");
}

TEST(ScenarioSteps, PathsReadMaterialValuesAndTheTriggersSetSinceThePreviousRead) {
    // Reading the triggers empties the list. The print names the path twice: the first read takes
    // Flicker and Out, the second gets an empty list. The Flicker set afterwards is then alone, so
    // that half of the expect holds and only the material's unknown value is reported.
    Result r = run(R"(
scene: sound_room.yaml
steps:
  - call: {target: "Candle#Animator.SetTrigger", arg: Flicker}
  - call: {target: "Candle#Animator.SetTrigger", arg: Out}
  - print: ["Candle#MeshRenderer.material.name", "Candle#Animator.triggers", "Candle#Animator.triggers"]
  - call: {target: "Candle#Animator.SetTrigger", arg: Flicker}
  - expect: {"Candle#Animator.triggers": [Flicker], "Candle#MeshRenderer.material.glow": 1}
)");
    EXPECT_EQ(r.status, ScenarioRunner::kFailed) << r.err;
    // The second expected line uses the delimiter x because its text contains a closing bracket
    // followed by a quote, which would end a plain raw string early.
    EXPECT_EQ(r.out,
              R"({"print": {"Candle#MeshRenderer.material.name": "candle", "Candle#Animator.triggers": ["Flicker", "Out"], "Candle#Animator.triggers": []}, "frame": 0, "time": 0, "line": 6})"
              "\n"
              R"x({"expect": "Candle#MeshRenderer.material.glow", "expected": 1, "actual": null, "error": "material 'candle' has no value 'glow' (color, name or a float property)", "frame": 0, "time": 0, "line": 8})x"
              "\n");
}

TEST(ScenarioSteps, TraceWritesEverySoundOfASource) {
    // Hum sounds without any step starting it, so its play line comes first, at frame 0. Radio
    // then gives two lines in the same frame, one for the clip it plays and one for the one-shot.
    Result r = run(R"(
scene: sound_room.yaml
steps:
  - call: "Radio#AudioSource.Play"
  - call: {target: "Radio#AudioSource.PlayOneShot", arg: "clip://beep"}
  - frames: 1
  - set: {"Hum#AudioSource.volume": 0.125}
  - frames: 1
  - call: "Hum#AudioSource.Stop"
  - call: "Menu#LoadScene.Quit"
  - frames: 1
)", true);
    EXPECT_EQ(r.status, ScenarioRunner::kPassed) << r.err;
    // Keeps only the sound lines, since the trace also holds others such as the quit line checked
    // at the end.
    std::string sounds;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"sound\"", 0) == 0) sounds += line + "\n";
    // The volume is set after frame 1 but its line carries frame 2: the change is written during
    // the next frame that runs. The stop line carries frame 2 as well because that call is made
    // once frame 2 is done.
    EXPECT_EQ(sounds,
              R"({"sound": "play", "source": "Hum", "clip": "music_menu", "volume": 0.25, "pitch": 1, "loop": true, "frame": 0, "time": 0, "realtime": 0})"
              "\n"
              R"({"sound": "play", "source": "Radio", "clip": "pickup", "volume": 0.5, "pitch": 1, "loop": false, "frame": 0, "time": 0, "realtime": 0})"
              "\n"
              R"({"sound": "one-shot", "source": "Radio", "clip": "beep", "volume": 0.5, "pitch": 1, "loop": false, "frame": 0, "time": 0, "realtime": 0})"
              "\n"
              R"({"sound": "volume", "source": "Hum", "volume": 0.125, "pitch": 1, "loop": true, "frame": 2, "time": 0.03333333333333333, "realtime": 0.03333333333333333})"
              "\n"
              R"({"sound": "stop", "source": "Hum", "frame": 2, "time": 0.03333333333333333, "realtime": 0.03333333333333333})"
              "\n");
    // Quit is called after frame 2 and its line appears with the following frame, 3/60 = 0.05 s.
    // The run still counts as passed.
    EXPECT_NE(r.out.find(R"({"quit": true, "frame": 3, "time": 0.05, "realtime": 0.05})"), std::string::npos) << r.out;
}

// Only the lines that start with one of the prefixes.
std::string linesStarting(const std::string& out, std::initializer_list<const char*> prefixes) {
    std::string kept;
    std::istringstream in(out);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that does not scan the rest of the line.
    for (std::string line; std::getline(in, line);)
        for (const char* p : prefixes)
            if (line.rfind(p, 0) == 0) {
                // getline drops the line break, so it is put back to let the result be compared
                // with expected text that ends each line.
                kept += line + "\n";
                // Without leaving the loop here, a line that fits two prefixes would be kept
                // twice.
                break;
            }
    return kept;
}

TEST(ScenarioSteps, APausedSourceHoldsItsTimeAndPauseAndUnpauseAreTraceLines) {
    // Hum plays 6 frames (0.1 s), stays at 0.1 through 30 paused frames, then plays 6 more and
    // reaches 0.2, while the simulated clock is already at 42/60 = 0.7. A paused source is neither
    // playing nor finished, so isPlaying and isPaused are read separately; pausing the silent
    // Radio does not make it paused. Play after a pause begins again at 0.
    Result r = run(R"(
scene: sound_room.yaml
steps:
  - frames: 6
  - call: "Hum#AudioSource.Pause"
  - call: "Hum#AudioSource.Pause"
  - call: "Radio#AudioSource.Pause"
  - frames: 30
  - expect: {"Hum#AudioSource.isPlaying": false, "Hum#AudioSource.isPaused": true, "Radio#AudioSource.isPaused": false}
  - expect_near: {"Hum#AudioSource.time": 0.1, tolerance: 0.000001}
  - call: "Hum#AudioSource.UnPause"
  - call: "Hum#AudioSource.UnPause"
  - frames: 6
  - expect: {"Hum#AudioSource.isPlaying": true, "Hum#AudioSource.isPaused": false}
  - expect_near: {"Hum#AudioSource.time": 0.2, tolerance: 0.000001}
  - call: "Hum#AudioSource.Pause"
  - call: "Hum#AudioSource.Play"
  - expect: {"Hum#AudioSource.isPlaying": true, "Hum#AudioSource.time": 0}
)", true);
    EXPECT_EQ(r.status, ScenarioRunner::kPassed) << r.out << r.err;
    // The prefix "expect" has no closing quote, so it catches a failing line of any expect kind.
    // None is listed below, so every expectation held.
    EXPECT_EQ(linesStarting(r.out, {"{\"sound\": \"pause", "{\"sound\": \"unpause", "{\"expect"}),
              R"({"sound": "pause", "source": "Hum", "frame": 6, "time": 0.1, "realtime": 0.1})"
              "\n"
              R"({"sound": "unpause", "source": "Hum", "frame": 36, "time": 0.6, "realtime": 0.6})"
              "\n"
              R"({"sound": "pause", "source": "Hum", "frame": 42, "time": 0.7, "realtime": 0.7})"
              "\n")
        << "a second pause or unpause, and a pause of a silent source, write nothing; Play ends a pause (its own line is a play)";
}

TEST(ScenarioSteps, AnalyticsEventsAreTraceLinesAndReadByNameSinceThePreviousRead) {
    // Events pile up across frames until the path is read: the one sent at frame 0 is still there
    // when the three names are compared at frame 1. The names come in the order sent, and the next
    // read is empty.
    Result r = run(R"(
scene: sound_room.yaml
steps:
  - expect: {"$analytics": []}
  - call: "Analytics#AnalyticsManager.NightMareMode"
  - frames: 1
  - call: "Poster#AnalyticEventItem.OnSendEventKey"
  - call: {target: "Analytics#AnalyticsManager.SendEvent", arg: "Passcode_1"}
  - expect: {"$analytics": [NightmareMode, Poster, Passcode_1]}
  - expect: {"$analytics": []}
  - call: "Analytics#AnalyticsManager.DieEvent"
  - expect: {"$analytics": [DoneM1]}
  - print: ["$analytics"]
)", true);
    EXPECT_EQ(r.status, ScenarioRunner::kFailed) << r.err;
    EXPECT_EQ(linesStarting(r.out, {"{\"analytics\"", "{\"expect\"", "{\"print\""}),
              R"({"analytics": "NightmareMode", "mode": 3, "frame": 0, "time": 0, "realtime": 0})"
              "\n"
              R"({"analytics": "Poster", "item": true, "frame": 1, "time": 0.016666666666666666, "realtime": 0.016666666666666666})"
              "\n"
              R"({"analytics": "Passcode_1", "frame": 1, "time": 0.016666666666666666, "realtime": 0.016666666666666666})"
              "\n"
              R"({"analytics": "Die", "frame": 1, "time": 0.016666666666666666, "realtime": 0.016666666666666666})"
              "\n"
              R"({"expect": "$analytics", "expected": ["DoneM1"], "actual": ["Die"], "frame": 1, "time": 0.016666666666666666, "line": 12})"
              "\n"
              R"({"print": {"$analytics": []}, "frame": 1, "time": 0.016666666666666666, "line": 13})"
              "\n");
    // Without --trace the events are still read, and no line is written for them.
    r = run("scene: sound_room.yaml\nsteps:\n  - call: \"Analytics#AnalyticsManager.DieEvent\"\n"
            "  - expect: {\"$analytics\": [Die]}\n");
    EXPECT_EQ(r.status, ScenarioRunner::kPassed) << r.out << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(ScenarioSteps, TheMusicIsAPathAndEveryChangeOfItATraceLine) {
    // Several expects are wrong on purpose, since a failing one prints the actual value. The
    // fade-in lasts 0.1 s, or 6 frames, so after 3 frames the music is still fading. The near
    // comparison has no tolerance of its own, and the difference of 0.05 is more than the default
    // allows.
    Result r = run(R"(
scene: sound_room.yaml
steps:
  - expect: {"$music.track": null, "$music.fading": false}
  - call: {target: "Player#Counter.Music", arg: "clip://music_menu"}
  - frames: 3
  - expect: {"$music.track": music_menu, "$music.fading": false}
  - call: {target: "Player#Counter.MusicVolume", arg: 0.5}
  - frames: 3
  - expect_near: {"$music.volume": 0.2}
  - call: {target: "Player#Counter.StopMusic", arg: 0.1}
  - frames: 1
  - expect: {"$music.fading": false}
  - frames: 6
  - expect: {"$music.track": music_menu}
)", true);
    EXPECT_EQ(r.status, ScenarioRunner::kFailed) << r.err;
    std::string lines;
    std::istringstream in(r.out);
    // Filters by leaving out log and sound lines, so a music or expect line that is not in the
    // list below also breaks the comparison.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"log\"", 0) != 0 && line.rfind("{\"sound\"", 0) != 0) lines += line + "\n";
    // The 0.25 at frame 6 is the clip's 0.5 times the music volume of 0.5, with the fade-in
    // complete. The fade-out starts at frame 6 and takes another 6, so the stop line is at frame
    // 12; the track is still named while fading and becomes null after the stop.
    EXPECT_EQ(lines,
              R"({"music": "play", "clip": "music_menu", "volume": 0.5, "loop": true, "fade": 0.1, "frame": 0, "time": 0, "realtime": 0})"
              "\n"
              R"({"expect": "$music.fading", "expected": false, "actual": true, "frame": 3, "time": 0.05, "line": 7})"
              "\n"
              R"({"music": "volume", "volume": 0.5, "frame": 3, "time": 0.05, "realtime": 0.05})"
              "\n"
              R"({"expect_near": "$music.volume", "expected": 0.2, "actual": 0.25, "frame": 6, "time": 0.1, "line": 10})"
              "\n"
              R"({"music": "fade-out", "clip": "music_menu", "fade": 0.1, "frame": 6, "time": 0.1, "realtime": 0.1})"
              "\n"
              R"({"expect": "$music.fading", "expected": false, "actual": true, "frame": 7, "time": 0.11666666666666667, "line": 13})"
              "\n"
              R"({"music": "stop", "clip": "music_menu", "frame": 12, "time": 0.2, "realtime": 0.2})"
              "\n"
              R"({"expect": "$music.track", "expected": "music_menu", "actual": null, "frame": 13, "time": 0.21666666666666667, "line": 15})"
              "\n");
}

TEST(ScenarioSteps, PrivateStateIsReadableButNeitherSceneFilesNorSetChangeIt) {
    // SetCode is given the number 4711, yet validCode is compared with the quoted "4711" because
    // the field holds a text. Operations may change such fields; only direct writes are refused.
    Result r = run(R"(
scene: sound_room.yaml
steps:
  - expect: {"Keypad#KeyPadController.hasValidCode": false, "Fuses#FuseController.powerOn": false}
  - call: {target: "Keypad#KeyPadController.SetCode", arg: 4711}
  - expect: {"Keypad#KeyPadController.validCode": "4711", "Keypad#KeyPadController.hasValidCode": true}
)");
    EXPECT_EQ(r.status, ScenarioRunner::kPassed) << r.out << r.err;
    r = run("scene: sound_room.yaml\nsteps:\n  - set: {\"Fuses#FuseController.powerOn\": true}\n");
    EXPECT_EQ(r.status, ScenarioRunner::kError);
    // Writing a read-only field is an error in the scenario, not a failed expectation, so the
    // status is kError. The place is that of the value: column 43, after the quoted path and its
    // colon.
    EXPECT_EQ(r.err, "steps.yaml:3:43: Fuses#FuseController.powerOn: field 'powerOn' is read-only\n");
    r = run("scene: readonly_field.yaml\n");
    EXPECT_EQ(r.status, ScenarioRunner::kError);
    // Only the file and line are checked here. A scene file that assigns the field is refused
    // while loading, before any step could run.
    EXPECT_NE(r.err.find("readonly_field.yaml:5:"), std::string::npos) << r.err;
}

TEST(ScenarioSteps, ExpectCallComparesWhatAnOperationReturns) {
    // The call really happens while its result is compared. With a count of 3 the first Take of 2
    // returns true and leaves 1; the second cannot take 2, returns false and leaves the 1 alone,
    // which the last expect confirms. The failure line shows "arg" only when the step has one.
    runCases("room.yaml", {
        {"a bool result, the call acting as it does",
         "  - set: {\"Player#Counter.count\": 3}\n"
         "  - expect_call: {target: \"Player#Counter.Take\", arg: 2, result: true}\n"
         "  - expect_call: {target: \"Player#Counter.Take\", arg: 2, result: true}\n"
         "  - expect: {\"Player#Counter.count\": 1}\n",
         1, "{\"expect_call\": \"Player#Counter.Take\", \"arg\": 2, \"expected\": true, \"actual\": false, \"frame\": 0, \"time\": 0, \"line\": 5}\n"},
        {"a text result without an argument",
         "  - expect_call: {target: \"Player#Counter.Name\", result: \"counter 9\"}\n",
         1, "{\"expect_call\": \"Player#Counter.Name\", \"expected\": \"counter 9\", \"actual\": \"counter 3\", \"frame\": 0, \"time\": 0, \"line\": 3}\n"},
    });
    Result r = run("scene: room.yaml\nsteps:\n  - expect_call: {target: \"Player#Counter.Hurt\", result: 1}\n");
    EXPECT_EQ(r.status, ScenarioRunner::kError);
    // An operation without a return value cannot be compared, so this is an error placed at the
    // target and not a failed expectation.
    EXPECT_EQ(r.err, "steps.yaml:3:27: 'Hurt' returns no value\n");
    r = run("scene: room.yaml\nsteps:\n  - expect_call: {target: \"Player#Counter.Take\"}\n");
    EXPECT_EQ(r.status, ScenarioRunner::kError);
    // The result key is required. Only the start of the message is checked, so the rest of its
    // wording may change.
    EXPECT_NE(r.err.find("'expect_call' takes {target"), std::string::npos) << r.err;
}

TEST(ScenarioSteps, TheBlackboardPathReadsATreesVariables) {
    runCases("tree_room.yaml", {
        {"variables as the scene set them, and one that is not there",
         "  - expect: {\"Clown#BehaviourTreeOwner.blackboard.targetObject\": Player, \"Clown#BehaviourTreeOwner.blackboard.mood\": calm}\n"
         "  - expect: {\"Clown#BehaviourTreeOwner.blackboard.caught\": true, \"Clown#BehaviourTreeOwner.blackboard.speed\": 1}\n",
         1,
         "{\"expect\": \"Clown#BehaviourTreeOwner.blackboard.caught\", \"expected\": true, \"actual\": false, \"frame\": 0, \"time\": 0, \"line\": 4}\n"
         "{\"expect\": \"Clown#BehaviourTreeOwner.blackboard.speed\", \"expected\": 1, \"actual\": null, \"error\": \"the blackboard has no variable 'speed'\", \"frame\": 0, \"time\": 0, \"line\": 4}\n"},
    });
}

TEST(ScenarioSteps, TheFocusedObjectIsReadButNeverSet) {
    // Both expects name the wrong object so that the real one is printed. The camera first has Key
    // in front of it; once the player stands on Key, nothing is in focus and the value is null.
    // Two frames pass before each read so that the focus is worked out from the new position.
    runCases("interact_room.yaml", {
        {"the object in front of the camera is the focused one",
         "  - frames: 2\n"
         "  - expect: {\"Player#PlayerInteract.interactObject\": Player}\n"
         "  - teleport: Key\n"
         "  - frames: 2\n"
         "  - expect: {\"Player#PlayerInteract.interactObject\": Key}\n",
         1,
         "{\"expect\": \"Player#PlayerInteract.interactObject\", \"expected\": \"Player\", \"actual\": \"Key\", \"frame\": 2, \"time\": 0.03333333333333333, \"line\": 4}\n"
         "{\"expect\": \"Player#PlayerInteract.interactObject\", \"expected\": \"Key\", \"actual\": null, \"frame\": 4, \"time\": 0.06666666666666667, \"line\": 7}\n"},
    });
    Result r = run("scene: interact_room.yaml\nsteps:\n  - set: {\"Player#PlayerInteract.interactObject\": Key}\n");
    EXPECT_EQ(r.status, ScenarioRunner::kError);
    EXPECT_EQ(r.err, "steps.yaml:3:51: Player#PlayerInteract.interactObject: field 'interactObject' is read-only\n");
    r = run("scene: interact_room.yaml\nsteps:\n  - frames: 1\n");
    // The same scene runs without complaint when nothing tries to write the field, so the error
    // above comes from the set step and not from the scene.
    EXPECT_EQ(r.status, ScenarioRunner::kPassed) << r.err;
}

TEST(ScenarioSteps, TheDigestIsTheSameForTheSameStateAndChangesWithIt) {
    // The four digests are: the state after 3 frames, the count changed to 5, the count put back
    // to 1 (its value in the scene), and Radio moved slightly. No frames run between them, so only
    // the set steps can make them differ.
    const char* scenario = R"(
scene: sound_room.yaml
steps:
  - frames: 3
  - print: "$digest"
  - set: {"Player#Counter.count": 5}
  - print: "$digest"
  - set: {"Player#Counter.count": 1}
  - print: "$digest"
  - set: {"Radio.position": [0, 0, 0.0001]}
  - print: "$digest"
)";
    // Collects the digests in printed order. The searched text is 12 characters long, so the value
    // starts at at + 12, and its 16 characters are taken.
    auto digests = [](const std::string& out) {
        std::vector<std::string> d;
        for (std::size_t at = out.find("\"$digest\": \""); at != std::string::npos; at = out.find("\"$digest\": \"", at + 1))
            d.push_back(out.substr(at + 12, 16));
        return d;
    };
    const auto first = digests(run(scenario).out);
    // An assertion rather than an expectation, because the checks below index the list and would
    // read past its end if a print were missing.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first, digests(run(scenario).out)) << "a second run reaches the same states";
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(first[0], first[2]) << "the same state again";
    EXPECT_NE(first[2], first[3]) << "a tenth of a millimetre counts";
    // The preferences go in front as another top-level key, leaving the scene and the steps
    // unchanged, so a different first digest can only come from the store.
    const auto withPrefs = digests(run(std::string("prefs: {volume: 0.5}\n") + scenario).out);
    ASSERT_EQ(withPrefs.size(), 4u);
    EXPECT_NE(first[0], withPrefs[0]) << "stored preferences count";
    // A tree that only turns a blackboard variable at 0.5 s.
    const auto tree = digests(run(R"(
scene: tree_room.yaml
steps:
  - frames: 20
  - print: "$digest"
  - frames: 20
  - expect: {"Moody#BehaviourTreeOwner.blackboard.mood": angry}
  - print: "$digest"
  - frames: 20
  - print: "$digest"
)").out);
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_NE(tree[0], tree[1]) << "a blackboard variable counts";
    EXPECT_EQ(tree[1], tree[2]);
}

TEST(ScenarioSteps, StoredPreferencesAreWrittenAsAScenarioReadsThem) {
    nh::PreferenceStore store = nh::PreferenceStore::inMemory();
    EXPECT_EQ(nh::app::ScenarioPaths::preferencesText(store), "{}");
    store.setInt("mode", 3);
    store.setFloat("volume", 0.3f);
    store.setString("name", "Ann \"A\"");
    const std::string text = nh::app::ScenarioPaths::preferencesText(store);
    // The keys come out in alphabetical order, not the order they were stored in. The float is
    // written with all the digits of its value as a double, so reading the text back gives the
    // same float, and quotes inside a text are escaped.
    EXPECT_EQ(text, R"({"mode": 3, "name": "Ann \"A\"", "volume": 0.30000001192092896})");
    // The text is pasted in unchanged as the 'prefs' value, which works because the braces form is
    // valid YAML. The expects then show what came back.
    Result r = run("scene: sound_room.yaml\nprefs: " + text +
                   "\nsteps:\n  - expect: {\"prefs:mode\": 3, \"prefs:volume\": 0.3, \"prefs:name\": Ann}\n");
    EXPECT_EQ(r.status, ScenarioRunner::kFailed) << r.err;
    // The mode holds and prints nothing. A plain expect compares exactly, so 0.3 does not match
    // the stored float; such values need expect_near. The name keeps its inner quotes through the
    // round trip.
    EXPECT_EQ(r.out,
              R"({"expect": "prefs:volume", "expected": 0.3, "actual": 0.30000001192092896, "frame": 0, "time": 0, "line": 4})"
              "\n"
              R"({"expect": "prefs:name", "expected": "Ann", "actual": "Ann \"A\"", "frame": 0, "time": 0, "line": 4})"
              "\n");
}

TEST(ScenarioSteps, SetAndCallReachTheNthComponentOfAType) {
    // The second Counter goes from 7 to 12 and the first from 1 to 11, so each call reaches only
    // the component it names. The second is disabled, and still takes both Add and Take: switching
    // a component off does not stop a scenario from calling it.
    Result r = run(R"(
scene: sound_room.yaml
steps:
  - set: {"Player#Counter[1].count": 7, "Player#Counter[1].enabled": false}
  - call: {target: "Player#Counter[1].Add", arg: 5}
  - call: {target: "Player#Counter[0].Add", arg: 10}
  - expect: {"Player#Counter.count": 11, "Player#Counter[1].count": 12, "Player#Counter[1].enabled": false,
             "Player#Counter[0].enabled": true}
  - expect_call: {target: "Player#Counter[1].Take", arg: 12, result: true}
  - expect: {"Player#Counter[1].count": 0}
)");
    EXPECT_EQ(r.status, ScenarioRunner::kPassed) << r.out << r.err;
    struct ErrorCase {
        const char* step;
        const char* error;
    };
    // In set and call a bad index ends the run with an error, unlike in an expect, where it only
    // fails. An index of 9 is well formed and is checked against the object's components; 1000 and
    // "one" are refused for their form. The place is the target for a call (column 11, or 20
    // inside braces) and the value for a set.
    const ErrorCase cases[] = {
        {"  - set: {\"Player#Counter[2].count\": 1}\n",
         "steps.yaml:3:38: Player#Counter[2].count: object 'Player' has 2 Counter components"},
        {"  - call: \"Radio#AudioSource[1].Play\"\n", "steps.yaml:3:11: object 'Radio' has 1 AudioSource component"},
        {"  - call: {target: \"Player#Counter[9].Add\", arg: 1}\n",
         "steps.yaml:3:20: object 'Player' has 2 Counter components"},
        {"  - call: \"Hum#Counter[0].Add\"\n", "steps.yaml:3:11: object 'Hum' has no Counter component"},
        {"  - set: {\"Player#Counter[one].count\": 1}\n",
         "steps.yaml:3:40: Player#Counter[one].count: a component index is written Type[N] with N from 0 to 999"},
        {"  - call: \"Player#Counter[1000].Add\"\n",
         "steps.yaml:3:11: a component index is written Type[N] with N from 0 to 999"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.step);
        r = run(std::string("scene: sound_room.yaml\nsteps:\n") + c.step);
        EXPECT_EQ(r.status, ScenarioRunner::kError);
        // Compared whole, so exactly one error line is written and nothing follows it.
        EXPECT_EQ(r.err, std::string(c.error) + "\n");
    }
}

TEST(ScenarioSteps, MisshapenNewStepsAndPathsAreReportedWithTheirPlace) {
    struct ErrorCase {
        const char* steps;
        const char* error;
    };
    // Errors inside a touch point at the opening brace, column 12, and not at the key at fault, so
    // the message itself has to name it. The third case has a correct shape but is refused by
    // state: a finger can be lifted only after it went down in the same run.
    const ErrorCase cases[] = {
        {"  - touch: {id: 100, phase: down, at: [0, 0]}\n", "steps.yaml:3:12: a finger's 'id' is a whole number from 0 to 99"},
        {"  - touch: {id: 1, phase: press, at: [0, 0]}\n", "steps.yaml:3:12: a finger's 'phase' is down, move or up"},
        {"  - touch: {id: 1, phase: up, at: [0, 0]}\n", "steps.yaml:3:12: finger 1 is not down"},
        {"  - touch: {id: 1, phase: down, at: [0, 0], size: 3}\n", "steps.yaml:3:12: unknown key 'size' in 'touch' (id, phase, at)"},
        {"  - expect_log: {text: hi, count: -1}\n", "steps.yaml:3:17: 'count' is a whole number from 0 to 1000000"},
        {"  - expect_log: {txt: hi}\n", "steps.yaml:3:17: unknown key 'txt' in 'expect_log' (text, count)"},
        {"  - expect_no_log: [a]\n", "steps.yaml:3:20: 'expect_no_log' takes a text"},
        {"  - expect_absent: \"Player#Nonsense\"\n", "steps.yaml:3:20: 'Nonsense' is not a component type"},
        {"  - stick: [1]\n", "steps.yaml:3:12: 'stick' takes [x, y]"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.steps);
        Result r = run(std::string("scene: room.yaml\nsteps:\n") + c.steps);
        EXPECT_EQ(r.status, ScenarioRunner::kError);
        EXPECT_EQ(r.err, std::string(c.error) + "\n");
    }
}

TEST(ScenarioSteps, EveryKindOfEventARecordedSessionWritesIsReadBackByTheEventsStep) {
    using nh::InputEvent;
    // Every down, begin or connect comes before its matching up, end or disconnect, so the list
    // also makes sense as one sequence. The cancel of finger 2 is the exception: it has no begin
    // and must still be read. A new kind of event has to be added here by hand to be covered.
    const InputEvent every[] = {
        InputEvent::keyDown("e"), InputEvent::keyUp("e"), InputEvent::mouseMove({3, 4}), InputEvent::mouseDown(0, {3, 4}),
        InputEvent::mouseUp(0, {3, 4}), InputEvent::touchBegin(1, {5, 6}), InputEvent::touchMove(1, {7, 8}),
        InputEvent::touchEnd(1, {7, 8}), InputEvent::touchCancel(2), InputEvent::buttonDown("Jump"),
        InputEvent::buttonUp("Jump"), InputEvent::text("7"), InputEvent::wheel(-1.f), InputEvent::mouseDelta({2, -3}),
        InputEvent::padConnected("pad"), InputEvent::padDown("a"), InputEvent::padUp("a"),
        InputEvent::padAxis("left x", 0.5f), InputEvent::padDisconnected(),
    };
    std::string steps = "  - events: [";
    // The separator is also written after the last event; YAML allows a trailing comma in a
    // bracketed list, so no special case is needed.
    for (const InputEvent& e : every) steps += nh::SessionRecorder::eventText(e) + ", ";
    steps += "]\n  - frames: 2\n";
    Result r = run("scene: room.yaml\nsteps:\n" + steps);
    // The generated steps are added to the message because they are not visible in the source, and
    // an error's column means nothing without them.
    EXPECT_EQ(r.status, 0) << r.err << "\n" << steps;
    EXPECT_EQ(r.out, "");
}

}  // namespace
