// Fuzz target for whole scenes of the game: any bytes are read as a scene file with
// every registered engine and game type and the shipped content folder (assets,
// dialogs, trees), built, made live, every action list of every component fired,
// then run for a few frames. Nothing may crash, hang or leak; content errors are
// expected and ignored.
#include "app/AllTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/content/SceneBuilder.h"
#include "engine/content/SceneDocument.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/core/ActionList.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

bool setUp() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    nh::log::setConsoleOutput(false);
    nh::content::registerAllTypes();
    return true;
}

// Every action list field of every component in the world.
std::vector<const nh::ActionList*> actionLists(nh::World& world, const nh::content::Registry& registry) {
    std::vector<const nh::ActionList*> out;
    world.forEachObject(true, [&](nh::SceneObject& o) {
        for (auto& c : o.components()) {
            const nh::content::TypeInfo* type = registry.typeOf(*c);
            if (!type || c->destroying()) continue;
            void* instance = type->instanceOf(*c);
            for (const auto& f : type->fields)
                if (f.valueType == typeid(nh::ActionList))
                    out.push_back(static_cast<const nh::ActionList*>(f.address(instance)));
        }
        return true;
    });
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    game::ResetAllStatics();
    const nh::content::Registry& registry = nh::content::Registry::global();
    nh::content::ContentErrors errors;
    nh::content::DocumentLimits limits;
    limits.maxBytes = 64 * 1024;
    limits.maxNodes = 20000;
    auto doc = nh::content::SceneDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                                 "fuzz.yaml", errors, limits);
    if (!doc) return 0;
    nh::World world;
    nh::Scene& scene = world.createScene("fuzz", "fuzz.yaml", false);
    nh::content::SceneBuilder builder(world, registry, doc);
    if (!builder.buildScene(scene)) {
        world.unloadScene(scene);
        world.flushDestroyed();
        return 0;
    }
    world.activateScene(scene);
    world.runFrames(2);
    for (const nh::ActionList* list : actionLists(world, registry)) list->invoke();
    world.runFrames(10);
    return 0;
}
