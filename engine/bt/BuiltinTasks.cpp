// The engine's general-purpose tasks, under the names tree assets use. The tasks
// that act in the scene (moving, seeing, animating) are in engine/bt/scene.
#include "engine/bt/CheckBool.h"
#include "engine/bt/Cooldown.h"
#include "engine/bt/Inverter.h"
#include "engine/bt/LogTask.h"
#include "engine/bt/Parallel.h"
#include "engine/bt/Repeat.h"
#include "engine/bt/Selector.h"
#include "engine/bt/Sequence.h"
#include "engine/bt/SetVariable.h"
#include "engine/bt/TaskRegistry.h"
#include "engine/bt/UntilFailure.h"
#include "engine/bt/UntilSuccess.h"
#include "engine/bt/Wait.h"
#include "engine/bt/WithinDistance.h"

namespace nh::bt {

void registerBuiltinTasks(TaskRegistry& r) {
    r.add<Sequence>("Sequence");
    r.add<Selector>("Selector");
    r.add<Parallel>("Parallel");
    r.add<Inverter>("Inverter");
    r.add<Repeat>("Repeat");
    r.add<UntilFailure>("UntilFailure");
    r.add<UntilSuccess>("UntilSuccess");
    r.add<Cooldown>("Cooldown");
    r.add<Wait>("Wait");
    r.add<SetVariable>("SetVariable");
    r.add<LogTask>("Log");
    r.add<WithinDistance>("WithinDistance");
    r.add<CheckBool>("CheckBool");
}

}  // namespace nh::bt
