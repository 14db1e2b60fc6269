#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

namespace {

namespace fs = std::filesystem;
using nh::LogCapture;
using nh::LogLevel;
using nh::PreferenceStore;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "nh-prefs-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> warnings(const LogCapture& cap) {
    std::vector<std::string> out;
    for (const auto& line : cap.lines())
        if (line.level != LogLevel::Info) out.push_back(line.text);
    return out;
}

// Files in `dir` whose name starts with `prefix`.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Runs SQL on a file through a connection of its own.
void execOn(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(PreferenceStore, ValuesSurviveReopening) {
    TempFolder tmp;
    const fs::path file = tmp.path() / "sub" / "prefs.sqlite3";
    {
        LogCapture cap;
        PreferenceStore store(file);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.file(), file);
        EXPECT_TRUE(store.setInt("mode", 3));
        EXPECT_TRUE(store.setFloat("Sensitive", 0.5f));
        EXPECT_TRUE(store.setString("name", "Jollock"));
        EXPECT_TRUE(store.setInt("mode", 2));  // the last write wins
        EXPECT_TRUE(warnings(cap).empty());
    }
    EXPECT_TRUE(fs::is_regular_file(file));  // the folder was created
    PreferenceStore again(file);
    EXPECT_TRUE(again.hasKey("mode"));
    EXPECT_EQ(again.getInt("mode", -1), 2);
    EXPECT_FLOAT_EQ(again.getFloat("Sensitive", 0.2f), 0.5f);
    EXPECT_EQ(again.getString("name"), "Jollock");
    EXPECT_FALSE(again.hasKey("Music"));
    EXPECT_FLOAT_EQ(again.getFloat("Music", 1.f), 1.f);
}

TEST(PreferenceStore, ReadsConvertBetweenNumberKindsButNotFromText) {
    PreferenceStore s = PreferenceStore::inMemory();
    s.setInt("i", 7);
    s.setInt("big", INT_MAX);
    s.setFloat("f", 2.6f);
    s.setFloat("neg", -2.5f);
    s.setFloat("huge", 1e20f);
    s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.setString("t", "12");

    EXPECT_EQ(s.getInt("i", -1), 7);
    EXPECT_FLOAT_EQ(s.getFloat("i", -1), 7.f);
    EXPECT_EQ(s.getString("i", "none"), "none");
    EXPECT_EQ(s.getInt("big"), INT_MAX);
    EXPECT_FLOAT_EQ(s.getFloat("f"), 2.6f);  // floats come back exactly
    EXPECT_EQ(s.getInt("f", -1), 3);         // nearest whole number
    EXPECT_EQ(s.getInt("neg", 0), -3);
    EXPECT_EQ(s.getInt("huge", 0), INT_MAX);
    EXPECT_TRUE(std::isnan(s.getFloat("nan", 1.f)));
    EXPECT_EQ(s.getInt("nan", -4), -4);
    EXPECT_EQ(s.getInt("t", -1), -1);
    EXPECT_FLOAT_EQ(s.getFloat("t", -1.f), -1.f);
    EXPECT_EQ(s.getString("t"), "12");
    EXPECT_EQ(s.getInt("absent", 9), 9);

    // A write replaces the type along with the value.
    s.setString("i", "seven");
    EXPECT_EQ(s.getInt("i", -1), -1);
    EXPECT_EQ(s.getString("i"), "seven");
}

TEST(PreferenceStore, KeysAreDataWhateverTheyHold) {
    PreferenceStore s = PreferenceStore::inMemory();
    const std::string tricky = "x'); DROP TABLE preferences; --";
    const std::string withNul("a\0b", 3);
    EXPECT_TRUE(s.setInt(tricky, 1));
    EXPECT_TRUE(s.setInt(withNul, 2));
    EXPECT_TRUE(s.setString("", ""));  // empty key and empty value are real values
    EXPECT_TRUE(s.setInt("%", 3));
    EXPECT_EQ(s.getInt(tricky), 1);
    EXPECT_EQ(s.getInt(withNul), 2);
    EXPECT_FALSE(s.hasKey("a"));  // the key does not stop at the NUL
    EXPECT_TRUE(s.hasKey(""));
    EXPECT_EQ(s.getString("", "fallback"), "");
    EXPECT_FALSE(s.hasKey("anything"));  // '%' is no pattern
    EXPECT_EQ(s.getInt("%"), 3);
}

TEST(PreferenceStore, DeletesOneKeyOrAll) {
    PreferenceStore s = PreferenceStore::inMemory();
    s.setInt("a", 1);
    s.setInt("b", 2);
    EXPECT_TRUE(s.deleteKey("a"));
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_TRUE(s.hasKey("b"));
    EXPECT_TRUE(s.deleteKey("never-there"));
    EXPECT_TRUE(s.deleteAll());
    EXPECT_FALSE(s.hasKey("b"));
    EXPECT_TRUE(s.setInt("a", 5));  // still usable afterwards
    EXPECT_EQ(s.getInt("a"), 5);
}

TEST(PreferenceStore, EveryWriteIsVisibleToAnotherConnectionAtOnce) {
    TempFolder tmp;
    const fs::path file = tmp.path() / "prefs.sqlite3";
    PreferenceStore writer(file);
    PreferenceStore reader(file);
    ASSERT_TRUE(reader.persistent());
    for (int i = 0; i < 5; ++i) {
        writer.setInt("mode", i);
        EXPECT_EQ(reader.getInt("mode", -1), i);
    }
    writer.setFloat("Music", 0.25f);
    EXPECT_FLOAT_EQ(reader.getFloat("Music", 1.f), 0.25f);
    writer.deleteKey("Music");
    EXPECT_FALSE(reader.hasKey("Music"));

    // The file keeps a write-ahead log, so a reader never sees half a write.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(PreferenceStore, KilledWriterLosesNoAcknowledgedWrite) {
    // A writer process reports each value once its set has returned and is killed
    // at some moment in the middle of its writes. Whatever the moment, the file
    // opens cleanly and holds a value at least as new as the last one reported.
    TempFolder tmp;
    const fs::path file = tmp.path() / "prefs.sqlite3";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        nh::log::setConsoleOutput(false);
        PreferenceStore store(file);
        for (int i = 1;; ++i) {
            store.setInt("count", i);
            store.setString("text", std::string(static_cast<size_t>(i % 500), 'x'));
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    close(fds[1]);
    int last = 0;
    for (int n = 0; n < 40; ++n) ASSERT_EQ(read(fds[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(fds[0]);

    LogCapture cap;
    PreferenceStore store(file);
    EXPECT_TRUE(warnings(cap).empty());
    EXPECT_TRUE(store.persistent());
    EXPECT_GE(store.getInt("count"), last);
}

struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
    const char* reason;  // part of the warning
};

void garbage(const fs::path& f) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xff);
    writeBytes(f, bytes);
}
void otherTables(const fs::path& f) { execOn(f, "CREATE TABLE scores(player TEXT, points INTEGER)"); }
void oldLayout(const fs::path& f) { execOn(f, "CREATE TABLE preferences(key TEXT PRIMARY KEY, value)"); }
void newerVersion(const fs::path& f) {
    { PreferenceStore s(f); s.setInt("mode", 1); }
    execOn(f, "PRAGMA user_version = 7");
}
void brokenPages(const fs::path& f) {
    {
        PreferenceStore s(f);
        for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), std::string(50, 'v'));
    }
    std::string bytes = readBytes(f);
    ASSERT_GT(bytes.size(), 3u * 4096);
    for (size_t i = 4096 + 8; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    writeBytes(f, bytes);
}

TEST(PreferenceStore, DamagedFileIsMovedAsideAndReplacedByAFreshOne) {
    const Damage cases[] = {
        {"garbage bytes", garbage, "file is not a database"},
        {"someone else's tables", otherTables, "no preferences table"},
        {"unknown layout", oldLayout, "unknown layout"},
        {"newer version", newerVersion, "layout version is 7"},
        {"broken pages", brokenPages, ""},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        TempFolder tmp;
        const fs::path file = tmp.path() / "prefs.sqlite3";
        d.make(file);
        writeBytes(file.string() + "-wal", "stale log");
        const std::string original = readBytes(file);

        LogCapture cap;
        {
            PreferenceStore store(file);
            const auto w = warnings(cap);
            ASSERT_EQ(w.size(), 1u);
            EXPECT_NE(w[0].find("Preferences file " + file.string() + " is damaged"), std::string::npos) << w[0];
            EXPECT_NE(w[0].find(d.reason), std::string::npos) << w[0];
            EXPECT_NE(w[0].find("moved it aside to " + file.string() + ".damaged-"), std::string::npos) << w[0];
            EXPECT_NE(w[0].find("started with fresh preferences"), std::string::npos) << w[0];

            EXPECT_TRUE(store.persistent());
            EXPECT_FALSE(store.hasKey("mode"));
            EXPECT_TRUE(store.setInt("mode", 2));
        }
        // The user's file is kept, byte for byte, with its log beside it, so the
        // stale log cannot be replayed into the fresh file.
        const auto aside = filesStartingWith(tmp.path(), "prefs.sqlite3.damaged-");
        ASSERT_GE(aside.size(), 2u);
        EXPECT_EQ(readBytes(aside[0]), original);
        EXPECT_EQ(readBytes(aside[0].string() + "-wal"), "stale log");
        // The fresh file holds what was written after the move.
        cap.clear();
        PreferenceStore again(file);
        EXPECT_EQ(again.getInt("mode"), 2);
        EXPECT_TRUE(warnings(cap).empty());
    }
}

TEST(PreferenceStore, DamagedFilesMovedAsideTwiceKeepBoth) {
    TempFolder tmp;
    const fs::path file = tmp.path() / "prefs.sqlite3";
    garbage(file);
    { PreferenceStore s(file); }
    garbage(file);  // damaged again within the same second
    { PreferenceStore s(file); }
    EXPECT_EQ(filesStartingWith(tmp.path(), "prefs.sqlite3.damaged-").size(), 2u);
}

TEST(PreferenceStore, UnopenablePathFallsBackToMemoryAndLeavesThePathAlone) {
    TempFolder tmp;
    const fs::path folder = tmp.path() / "prefs.sqlite3";
    fs::create_directory(folder);
    writeBytes(tmp.path() / "plain", "x");
    const struct {
        fs::path path;
        const char* expected;
    } cases[] = {
        {folder, "cannot be opened"},
        {tmp.path() / "plain" / "prefs.sqlite3", "cannot be created"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        LogCapture cap;
        PreferenceStore store(c.path);
        const auto w = warnings(cap);
        ASSERT_EQ(w.size(), 1u);
        EXPECT_NE(w[0].find(c.path.parent_path().string()), std::string::npos) << w[0];
        EXPECT_NE(w[0].find(c.expected), std::string::npos) << w[0];
        EXPECT_NE(w[0].find("using default preferences in memory for this run"), std::string::npos) << w[0];
        EXPECT_FALSE(store.persistent());
        EXPECT_TRUE(store.setInt("mode", 3));
        EXPECT_EQ(store.getInt("mode"), 3);
        EXPECT_EQ(warnings(cap).size(), 1u);  // working in memory is silent from then on
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(filesStartingWith(tmp.path(), "prefs.sqlite3.damaged-").empty());
}

TEST(PreferenceStore, InMemoryStoresAreSeparateAndStartEmpty) {
    PreferenceStore a = PreferenceStore::inMemory();
    PreferenceStore b = PreferenceStore::inMemory();
    EXPECT_FALSE(a.persistent());
    EXPECT_TRUE(a.file().empty());
    a.setInt("stxxx", 1);
    EXPECT_TRUE(a.hasKey("stxxx"));
    EXPECT_FALSE(b.hasKey("stxxx"));
    EXPECT_FALSE(PreferenceStore::inMemory().hasKey("stxxx"));
}

TEST(PreferenceStore, MovedStoreKeepsWorking) {
    PreferenceStore a = PreferenceStore::inMemory();
    a.setInt("k", 4);
    PreferenceStore b(std::move(a));
    EXPECT_EQ(b.getInt("k"), 4);
    PreferenceStore c = PreferenceStore::inMemory();
    c = std::move(b);
    EXPECT_EQ(c.getInt("k"), 4);
    c.setInt("k", 5);
    EXPECT_EQ(c.getInt("k"), 5);
}

class EnvVar {
public:
    explicit EnvVar(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvVar() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    void set(const std::string& v) { setenv(name_, v.c_str(), 1); }
    void unset() { unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PreferenceStore, DefaultPathFollowsTheDataHome) {
    EnvVar xdg("XDG_DATA_HOME");
    EnvVar home("HOME");
    home.set("/home/player");
    xdg.set("/data/here");
    EXPECT_EQ(PreferenceStore::defaultPath(), fs::path("/data/here/nighthouse/prefs.sqlite3"));
    xdg.set("relative/dir");  // not a valid data home
    EXPECT_EQ(PreferenceStore::defaultPath(), fs::path("/home/player/.local/share/nighthouse/prefs.sqlite3"));
    xdg.unset();
    EXPECT_EQ(PreferenceStore::defaultPath(), fs::path("/home/player/.local/share/nighthouse/prefs.sqlite3"));
    home.unset();  // the password database still knows a home
    EXPECT_FALSE(PreferenceStore::defaultPath().empty());

    TempFolder tmp;
    xdg.set(tmp.path().string());
    {
        PreferenceStore s = PreferenceStore::openDefault();
        EXPECT_TRUE(s.persistent());
        s.setInt("mode", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(tmp.path() / "nighthouse" / "prefs.sqlite3"));
}

}  // namespace
