// A writer for the kill test of the preference store: opens the store at argv[1]
// and writes the keys "v<n>" = n for n = argv[2], argv[2] + 1, ... for ever,
// printing "n\n" on stdout (unbuffered) once each write has returned. Whatever it
// printed must be in the file after a kill.
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: prefs_writer FILE FIRST\n");
        return 2;
    }
    nh::log::setConsoleOutput(false);
    nh::PreferenceStore store{std::string(argv[1])};
    if (!store.persistent()) return 3;
    for (long n = std::atol(argv[2]);; ++n) {
        if (!store.setInt("v" + std::to_string(n), int(n))) return 4;
        const std::string ack = std::to_string(n) + "\n";
        if (write(STDOUT_FILENO, ack.data(), ack.size()) != ssize_t(ack.size())) return 5;
    }
}
