#pragma once
// Helpers the codec families share (ScalarCodecs.cpp defines them).
#include "engine/reflect/Node.h"

#include <string>

namespace nh::content::detail {

// Content numbers land in floats: false for one that would become infinite there.
bool fitsFloat(double d);
std::string outOfRange(const std::string& text);

}  // namespace nh::content::detail
