/*
 * Ties the condition's outcome to one bool that assets must supply.
 */
#include "engine/bt/CheckBool.h"

#include "engine/bt/Params.h"

namespace nh::bt {

void CheckBool::declare(Params& p) { p.require("value", value); }

}  // namespace nh::bt
