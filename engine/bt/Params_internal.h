#pragma once
// Filling a task's declared fields from an asset's parameter: shared by the
// loader's check (no blackboard) and by TreeInstance (bindings resolved).
#include "engine/bt/Params.h"
#include "engine/bt/TreeAsset.h"

#include <string>

namespace nh::bt::detail {

// Assigns literals and binds variables (when `board` is set). Returns an empty
// string, or why a binding does not fit the blackboard.
std::string applyParam(const Params::Entry& entry, const ParamValue& value, Blackboard* board,
                       const std::string& taskType);

}  // namespace nh::bt::detail
