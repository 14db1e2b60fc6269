#pragma once
// The steps a scenario may take, one entry per step: its name, the check of its
// value's shape (before anything runs) and what it does. The entries live with
// their family: InputSteps, ExpectSteps and WorldSteps.
#include "app/scenario/ScenarioRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nh::app {

struct StepKind {
    const char* name;
    // A description of what is wrong with the value's shape, or nullopt. Names it
    // refers to (objects, paths) are checked when it runs.
    std::optional<std::string> (*check)(const content::Node& value, std::string_view name);
    // -1 to go on, or the run's exit status.
    int (*run)(ScenarioRun& run, const Step& step);
};

using StepTable = std::vector<StepKind>;

// Every step, in the order docs/scenarios.md lists them.
const StepTable& stepTable();
const StepKind* findStep(std::string_view name);

void addWorldSteps(StepTable& table);  // wait, frames, call, set, print, screenshot
void addInputSteps(StepTable& table);  // key, key_hold, key_release, stick, drag, touch, events, tap, face, teleport
void addExpectSteps(StepTable& table);  // expect, expect_near, expect_log, expect_no_log, expect_absent

// Shape helpers shared by the checks.
namespace shape {
bool isNumber(const content::Node& n);
bool isPair(const content::Node& n);
double number(const content::Node& n);
glm::vec2 pair(const content::Node& n);
}  // namespace shape

}  // namespace nh::app
