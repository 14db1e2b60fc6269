#pragma once
// Helpers the codec families share (ScalarCodecs.cpp defines them).
#include "engine/reflect/Node.h"

#include <string>

namespace nh::content::detail {

// A node as an error names it: "a list", "a map", "nothing" or its quoted text.
std::string describe(const Node& n);
// Content numbers land in floats: false for one that would become infinite there.
bool fitsFloat(double d);
std::string outOfRange(const std::string& text);

}  // namespace nh::content::detail
