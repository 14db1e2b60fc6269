#pragma once
// The nighthouse command line: play, run, check, --version, --help, --prefs.
#include <iosfwd>

namespace nh::app {

// Runs the command line and returns the exit status.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace nh::app
