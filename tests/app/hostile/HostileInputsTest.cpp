// Hostile scene and scenario files given to the nighthouse program: each ends with
// its expected exit status and, for an error, the place in the file, within 2 s of
// processor time and 500 MB of memory, as the child process's own resource usage
// reports them. The inputs of inputs/ are small files kept in the repository; the
// large ones (a 200 MB file, deep nesting, alias and template bombs, a file full of
// errors) are written by the test when it runs.
#include "tests/support/HostileYaml.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NH_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(NH_UNDER_ASAN)
// The sanitizers' own checks and shadow memory: the budget measures them, not us.
constexpr double kMaxSeconds = 20.0;
constexpr long kMaxKilobytes = 4000L * 1024;
#else
constexpr double kMaxSeconds = 2.0;
constexpr long kMaxKilobytes = 500L * 1024;
#endif

struct Outcome {
    int exitCode = -1;
    double cpuSeconds = 0;
    long maxKilobytes = 0;
    std::string out;  // standard output and error together
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Hostile : public ::testing::Test {
protected:
    Hostile() {
        std::string pattern = (fs::temp_directory_path() / "nh-hostile-XXXXXX").string();
        tmp_ = mkdtemp(pattern.data());
    }
    ~Hostile() override {
        std::error_code ec;
        fs::remove_all(tmp_, ec);
    }

    // Runs nighthouse with `args` and measures the child alone (wait4). A child that
    // is still going after a minute is stopped: that is a hang, not a slow machine.
    Outcome run(const std::vector<std::string>& args) {
        const fs::path log = tmp_ / "out.txt";
        const pid_t child = fork();
        if (child == 0) {
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(NH_NIGHTHOUSE)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            alarm(60);
            execv(NH_NIGHTHOUSE, argv.data());
            _exit(127);
        }
        Outcome o;
        int status = 0;
        rusage ru{};
        wait4(child, &status, 0, &ru);
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        o.cpuSeconds = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                       double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
        o.maxKilobytes = ru.ru_maxrss;
        o.out = readAll(log);
        return o;
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(tmp_ / name, std::ios::binary) << text;
    }
    fs::path tmp_;
};

struct Case {
    const char* file;
    const char* command;   // check or run
    int exitCode;
    const char* expected;  // in the output: the error's place and text, or a log line
};

void expectOutcome(const Outcome& o, const Case& c, const std::string& path) {
    EXPECT_EQ(o.exitCode, c.exitCode) << o.out.substr(0, 2000);
    if (*c.expected) {
        const std::string text = std::string(c.expected).replace(0, 1, c.expected[0] == '@' ? path : "@");
        const std::string wanted = c.expected[0] == '@' ? text : c.expected;
        EXPECT_NE(o.out.find(wanted), std::string::npos) << "expected " << wanted << " in\n" << o.out.substr(0, 2000);
    }
    std::printf("%-60s exit %d, %.2f s, %ld MB\n", fs::path(path).filename().c_str(), o.exitCode, o.cpuSeconds,
                o.maxKilobytes / 1024);
    EXPECT_LE(o.cpuSeconds, kMaxSeconds) << "processor time";
    EXPECT_LE(o.maxKilobytes, kMaxKilobytes) << "peak memory in kB";
}

// `@` stands for the file's own path.
const Case kFiles[] = {
    {"float_overflow.yaml", "check", 1, "@:4:16: object 'A': number '1e39' is out of range"},
    {"float_field_overflow.yaml", "check", 1, "@:5:30: object 'Door', component 'Door', field 'LerpDuration': number"},
    {"inf_nan.yaml", "check", 1, "@:5:16: object 'A': expected a number, got '.nan'"},
    {"grid_tiny_cells.yaml", "check", 0, ""},
    {"grid_tiny_cells_run.yaml", "run", 0, ""},
    {"navmesh_huge_agent.yaml", "check", 0, ""},
    {"navmesh_huge_agent_run.yaml", "run", 0, ""},
    {"button_loop.yaml", "check", 0, ""},
    {"button_loop_tap.yaml", "run", 0, "Action chain stopped: an action list runs itself again (its first action "
                                       "targets 'Canvas/Loop')"},
    {"button_fanout.yaml", "check", 0, ""},
    {"button_fanout_tap.yaml", "run", 0, "Action chain stopped: one call ran more than 10000 action lists (its first "
                                         "action targets 'Fan1')"},
    {"asset_escape.yaml", "check", 1, "@:5:29: object 'A', component 'AudioSource', field 'clip': content path "
                                      "'../../../../../../etc/passwd' leaves the content folder"},
    {"asset_absolute.yaml", "check", 1, "@:5:29: object 'A', component 'AudioSource', field 'clip': content path "
                                        "'/etc/passwd' is absolute"},
    {"empty.yaml", "check", 0, ""},
    {"nul_bytes.yaml", "check", 1, "@:2:14: not valid YAML"},
    {"garbage.yaml", "check", 1, "@:1:170: not valid YAML"},
    {"self_alias.yaml", "check", 1, "@:2:4: nested too deep"},
    {"merge_and_tags.yaml", "check", 1, "@:2:7: unknown key 'base'"},
    {"template_cycle.yaml", "check", 1, "@:4:31: template 'Hen', object 'Egg/Hen': template cycle: Egg -> Hen -> Egg"},
    {"scenario_not_a_map.yaml", "run", 2, "@:2:1: a scenario is a map with 'scene' and 'steps'"},
    {"scenario_unknown_step.yaml", "run", 2, "@:4:5: unknown step 'franes'"},
    {"scenario_unknown_call.yaml", "run", 2, "@:4:11: 'Nope' is not a component type"},
    {"scenario_scene_name_too_long.yaml", "run", 2, "@:2:8: scene '"},
};

TEST_F(Hostile, EachKeptFileEndsAsExpectedWithinTimeAndMemory) {
    for (const Case& c : kFiles) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(NH_TEST_DIR) + "/inputs/" + c.file;
        std::vector<std::string> args{c.command};
        if (std::string(c.command) == "run") args.push_back("--trace");
        args.push_back(path);
        expectOutcome(run(args), c, path);
    }
}

// Bad references, each its own error with its own place.
std::string manyBadReferences(int count) {
    std::string yaml = "objects:\n  - name: A\n    components:\n      - Door:\n          OnOpen: [";
    for (int i = 0; i < count; ++i) yaml += std::string(i ? ", " : "") + "\"N" + std::to_string(i) + "#Door.OpenDoor\"";
    return yaml + "]\n";
}

TEST_F(Hostile, GeneratedBombsEndWithAClearErrorWithinTimeAndMemory) {
    {
        // A 200 MB file (sparse: the size is what counts) is refused before it is read.
        const fs::path big = tmp_ / "big.yaml";
        write("big.yaml", "objects:\n");
        fs::resize_file(big, 200u << 20);
        expectOutcome(run({"check", big.string()}), {"", "check", 1, "file too large (209715200 bytes"}, big.string());
    }
    const struct {
        const char* name;
        std::string text;
        Case c;
    } generated[] = {
        {"deep.yaml", "objects: " + std::string(100000, '['), {"", "check", 1, "@:1:"}},
        {"deep_maps.yaml", "objects:\n" + [] {
             std::string s;
             for (int i = 0; i < 3000; ++i) s += std::string(std::size_t(i % 200), ' ') + "- a:\n";
             return s;
         }(), {"", "check", 1, "@:"}},
        {"aliases.yaml", nh::test::aliasBomb("objects: []\n"), {"", "check", 1, "too many nodes (more than 200000"}},
        {"templates.yaml", nh::test::templateBomb(), {"", "check", 1, "too many objects (more than 100000, counting template copies)"}},
        {"chain.yaml", nh::test::templateChain(500, 28), {"", "check", 1, "objects nest too deep (more than 128 levels"}},
        {"errors.yaml", manyBadReferences(100000), {"", "check", 1, "resolves to nothing"}},
        {"long_name.yaml", "objects:\n  - name: " + std::string(3u << 20, 'n') + "\n", {"", "check", 0, ""}},
        {"scenario_aliases.yaml", nh::test::aliasBomb("scene: switch_room.yaml\nsteps: []\n"), {"", "run", 2, "@:"}},
        {"scenario_deep.yaml", "scene: x\nsteps: " + std::string(100000, '['), {"", "run", 2, "@:"}},
    };
    for (const auto& g : generated) {
        SCOPED_TRACE(g.name);
        write(g.name, g.text);
        const std::string path = (tmp_ / g.name).string();
        expectOutcome(run({g.c.command, path}), g.c, path);
    }
}

}  // namespace
