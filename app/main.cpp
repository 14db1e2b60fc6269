// The nighthouse executable: play, run scenarios, check content.
#include "app/Cli.h"

#include <iostream>

int main(int argc, char** argv) { return nh::app::runCli(argc, argv, std::cout, std::cerr); }
