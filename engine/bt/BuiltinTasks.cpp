// The engine's general-purpose tasks, under the names tree assets use.
#include "engine/bt/CanSeeObject.h"
#include "engine/bt/CheckBool.h"
#include "engine/bt/Cooldown.h"
#include "engine/bt/Inverter.h"
#include "engine/bt/LogTask.h"
#include "engine/bt/MoveTo.h"
#include "engine/bt/Parallel.h"
#include "engine/bt/Patrol.h"
#include "engine/bt/Repeat.h"
#include "engine/bt/Selector.h"
#include "engine/bt/Sequence.h"
#include "engine/bt/SetAnimatorTrigger.h"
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
    r.add<MoveTo>("MoveTo");
    r.add<Patrol>("Patrol");
    r.add<WithinDistance>("WithinDistance");
    r.add<CheckBool>("CheckBool");
    r.add<CanSeeObject>("CanSeeObject");
    r.add<SetAnimatorTrigger>("SetAnimatorTrigger");
}

}  // namespace nh::bt
