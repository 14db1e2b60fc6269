// Fuzz target for scenarios: any bytes are read as a scenario through the runner's
// public entry point, with scene files looked for in the shipped test content
// (switch_room.yaml), and run headless. Nothing may crash, hang or leak; failed
// expectations and scenario errors are expected and ignored.
#include "app/AllTypes.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/reflect/Registry.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace {

bool setUp() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    nh::log::setConsoleOutput(false);
    nh::content::registerAllTypes();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    std::ostringstream out, err;
    nh::app::ScenarioRunner runner(nh::content::Registry::global(), out, err);
    nh::app::RunOptions options;
    options.resetStatics = game::ResetAllStatics;
    runner.runText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.yaml",
                   NH_SOURCE_DIR "/content/tests/content", options);
    return 0;
}
