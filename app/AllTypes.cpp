/*
 * Fills the global registry once per process, engine types first, then game types, and installs
 * the action invoker last.
 */
#include "app/AllTypes.h"

#include "engine/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "game/GameTypes.h"

namespace nh::content {

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::global();
    registerEngineTypes(r);
    game::registerGameTypes(r);
    r.installActionInvoker();
}

}  // namespace nh::content
