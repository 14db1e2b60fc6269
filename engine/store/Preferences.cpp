/*
 * Looks up the store through the current world on each call.
 */
#include "engine/store/Preferences.h"

#include "engine/core/World.h"

namespace nh {

PreferenceStore& prefs() { return world().system<Preferences>().store(); }

}  // namespace nh
