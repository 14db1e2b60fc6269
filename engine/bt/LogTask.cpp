/*
 * Writes one message per run and finishes within the same tick. Literal levels are checked in
 * validate(), while bound ones are known only when the task runs.
 */
#include "engine/bt/LogTask.h"

#include "engine/bt/Params.h"
#include "engine/bt/Validation.h"
#include "engine/core/Log.h"

namespace nh::bt {

namespace {
bool validLevel(const std::string& l) { return l == "info" || l == "warning" || l == "error"; }
}  // namespace

void LogTask::declare(Params& p) { p.require("message", message).add("level", level); }

void LogTask::validate(Validation& v) const {
    if (!level.isBound() && !validLevel(level.get())) v.error("level", "must be \"info\", \"warning\" or \"error\"");
}

Status LogTask::onUpdate() {
    const std::string& l = level.get();
    // Any unrecognised level, which a bound variable can supply, is logged as Info.
    LogLevel lv = l == "warning" ? LogLevel::Warning : l == "error" ? LogLevel::Error : LogLevel::Info;
    log::write(lv, message.get());
    return Status::Success;
}

}  // namespace nh::bt
