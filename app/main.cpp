// The nighthouse executable: play, run scenarios, check content.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--version") == 0)) {
        std::printf("nighthouse %s\n", NH_VERSION);
        return 0;
    }
    std::printf("nighthouse %s\nusage: nighthouse play|run|check ...\n", NH_VERSION);
    return argc > 1 ? 2 : 0;
}
