// Fuzz target for behaviour-tree assets: any bytes are read as a tree asset with
// every task the engine and the game register, then an instance runs it on an
// agent object for a few seconds of ticks. Nothing may crash, hang or leak.
#include "app/AllTypes.h"
#include "engine/bt/Blackboard.h"
#include "engine/bt/TreeAsset.h"
#include "engine/bt/TreeInstance.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool setUp() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    nh::log::setConsoleOutput(false);
    nh::content::registerAllTypes();  // the game's tasks register with the types
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    game::ResetAllStatics();
    nh::bt::TreeLimits limits;
    auto loaded = nh::bt::TreeAsset::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.yaml",
                                           nh::bt::TaskRegistry::global(), limits);
    if (!loaded.ok()) return 0;
    nh::World world;
    world.createScene("fuzz");
    nh::SceneObject& agent = world.createObject("Agent");
    world.createObject("Player").setTag("Player");
    nh::bt::Blackboard board;
    auto tree = nh::bt::TreeInstance::create(loaded.asset, board, &agent);
    if (!tree) return 0;
    for (int i = 0; i < 120; ++i) {
        tree->tick(1.f / 30.f);
        world.stepFrame();
    }
    tree->stop();
    return 0;
}
