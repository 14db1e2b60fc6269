/*
 * Adds the scene tasks to a registry under fixed names, either one the caller passes or the global
 * one.
 */
#include "engine/bt/scene/SceneTasks.h"

#include "engine/bt/TaskRegistry.h"
#include "engine/bt/scene/CanSeeObject.h"
#include "engine/bt/scene/MoveTo.h"
#include "engine/bt/scene/Patrol.h"
#include "engine/bt/scene/SetAnimatorTrigger.h"

namespace nh::bt {

void registerSceneTasks(TaskRegistry& r) {
    r.add<MoveTo>("MoveTo");
    r.add<Patrol>("Patrol");
    r.add<CanSeeObject>("CanSeeObject");
    r.add<SetAnimatorTrigger>("SetAnimatorTrigger");
}

void registerSceneTasks() {
    // The initializer of a function-local static runs on the first call only, even with several
    // threads calling, so later calls register nothing.
    static const bool done = [] {
        registerSceneTasks(TaskRegistry::global());
        return true;
    }();
    (void)done;
}

}  // namespace nh::bt
