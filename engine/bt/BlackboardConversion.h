#pragma once
// Turning the loosely typed values of scene files and scenarios into blackboard
// values: numbers follow the type the variable is expected to have (a whole number
// given for a float variable is that float).
#include "engine/bt/BlackboardValue.h"
#include "engine/core/Value.h"

#include <optional>

namespace nh::bt {

// Nullopt when the value cannot be the wanted type (or is null / a list).
std::optional<Value> toBlackboardValue(const nh::Value& value, std::optional<VarType> wanted = std::nullopt);

}  // namespace nh::bt
