#pragma once
// The folder the running executable is in, as the kernel reports it: what the
// executable keeps beside itself (its window module, the cooked content of its
// build) is looked for there and nowhere else, never in the working folder or a
// folder named by the environment.
#include <filesystem>

namespace nh::app {

// Empty when it cannot be told.
std::filesystem::path programFolder();

}  // namespace nh::app
