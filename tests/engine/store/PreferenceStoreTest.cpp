/*
 * Checks a key-value store kept in an SQLite file, from plain reads and writes up to killed
 * writers and damaged files. Tests of values and keys run in memory; those about the file work in
 * a temporary folder of their own, close or kill the first writer, then open the file again and
 * compare values, logged warnings and the files left behind. Warnings come out while a store is
 * being constructed, so a LogCapture has to exist before the store it watches. Writers that get
 * killed run in child processes and report through a pipe after a write has returned, and that
 * report defines what must survive.
 */
#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

namespace {

namespace fs = std::filesystem;
using nh::LogCapture;
using nh::LogLevel;
using nh::PreferenceStore;

// Owns a new, uniquely named folder and removes it with its contents at the end of the scope.
// Declare it before any store on a file inside, so that the store is destroyed, and its file
// closed, first.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the chosen name over the six X characters in place, so it needs a
        // modifiable string.
        std::string pattern = (fs::temp_directory_path() / "nh-prefs-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The overload with an error code does not throw on a failed removal, which in a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. The stream is closed on return, so the bytes have reached the file
// before a caller opens a store on it.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Takes each captured line above or below Info level, errors included, so an empty result means
// the store had nothing to complain about.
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
    // Directory order is unspecified. Sorted, a database comes just before its own companions,
    // since "x" sorts before "x-wal"; callers rely on that when they take the first entry as the
    // database.
    std::sort(out.begin(), out.end());
    return out;
}

// Runs SQL on a file through a connection of its own.
void execOn(const fs::path& file, const std::string& sql) {
    // A failed ASSERT returns from this function alone, so a caller that must not go on has to
    // check for the failure itself.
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
    // The first store has gone out of scope, so these values can come from nowhere but the file.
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
    // INT_MAX would not survive being kept as a float, which rounds 2147483647 to 2147483648, so
    // this catches a store that uses one number type for both.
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
    // Halves round away from zero: -2.5 gives -3, where rounding to even would give -2.
    EXPECT_EQ(s.getInt("neg", 0), -3);
    // 1e20 lies far outside the range of int, so the read is clamped to the nearest end. NaN has
    // no nearest end, so further down it yields the caller's default.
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
    // The length is given because construction from the bare literal would stop at the NUL and
    // leave just "a".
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
    // Deleting an absent key counts as success: the result tells whether the store worked, not
    // whether something was removed.
    EXPECT_TRUE(s.deleteKey("never-there"));
    EXPECT_TRUE(s.deleteAll());
    EXPECT_FALSE(s.hasKey("b"));
    EXPECT_TRUE(s.setInt("a", 5));  // still usable afterwards
    EXPECT_EQ(s.getInt("a"), 5);
}

TEST(PreferenceStore, ListsItsKeysInByteOrder) {
    PreferenceStore s = PreferenceStore::inMemory();
    EXPECT_TRUE(s.keys().empty());
    s.setString("b", "x");
    s.setFloat(std::string_view("a\0z", 3), 0.5f);
    s.setInt("B", 1);
    s.setInt("gone", 2);
    s.deleteKey("gone");
    // Bytes compare as B (0x42), a (0x61), b (0x62). An order that ignores case would put the key
    // starting with "a" first, and one cut at the NUL would lose the "z".
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"B", std::string("a\0z", 3), "b"}));
}

TEST(PreferenceStore, EveryWriteIsVisibleToAnotherConnectionAtOnce) {
    TempFolder tmp;
    const fs::path file = tmp.path() / "prefs.sqlite3";
    PreferenceStore writer(file);
    // A second connection to the same file, opened before the writes. A store that answered from
    // values loaded at opening would fail the reads below.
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
    // Write-ahead logging is recorded in the database file itself, so a fresh connection that sets
    // nothing still reports it.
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
        // Opened after the fork, because an SQLite connection must not be carried from one process
        // into another.
        PreferenceStore store(file);
        for (int i = 1;; ++i) {
            // Both writes return before i is reported, so a reported number is a lower bound for
            // the stored count.
            store.setInt("count", i);
            store.setString("text", std::string(static_cast<size_t>(i % 500), 'x'));
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 and the test fail, instead of blocking for good.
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
    // Forty reports make last 40, but the child runs on until the signal lands, so the file may
    // hold a higher count.
    EXPECT_GE(store.getInt("count"), last);
}

// Joins the rows of SQLite's own check into one string, which is "ok" for a sound database. A file
// that cannot be opened gives an empty string, so comparing with "ok" fails in that case too.
std::string integrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string answer;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** v, char**) {
                *static_cast<std::string*>(out) += v[0] ? v[0] : "";
                // Zero tells sqlite3_exec to go on with the next row; any other value would abort
                // the query.
                return 0;
            },
            &answer, nullptr);
    }
    // Needed after a failed open as well, since SQLite usually hands out a handle even then;
    // closing a null one does nothing.
    sqlite3_close(db);
    return answer;
}

// Starts the writer program on `file` from value `first`; its acknowledgements
// arrive on the returned descriptor.
pid_t startWriter(const fs::path& file, long first, int& acks) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        // The writer program prints its acknowledgements to standard output, which from here on is
        // the pipe.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const std::string from = std::to_string(first);
        execl(NH_PREFS_WRITER, NH_PREFS_WRITER, file.c_str(), from.c_str(), static_cast<char*>(nullptr));
        // Reached when execl fails. The caller notices because the child then exits by itself
        // rather than by a signal.
        _exit(127);
    }
    // Leaves the writer with the sole write end, so reading reaches its end once the writer is
    // dead. The caller's draining loop depends on that. The read end passes to the caller, who
    // closes it.
    close(fds[1]);
    acks = fds[0];
    return child;
}

TEST(PreferenceStore, WriterKilledAtRandomMomentsLosesNoAcknowledgedValue) {
    // NH_LONG=1 runs the long mode (500 kills).
    const char* longMode = std::getenv("NH_LONG");
    const int kills = longMode && *longMode == '1' ? 500 : 50;
    TempFolder tmp;
    const fs::path file = tmp.path() / "prefs.sqlite3";
    // A fixed seed repeats the same waits and pauses from run to run, though the exact point of
    // each kill still depends on scheduling.
    std::srand(18);
    long acknowledged = 0;  // every value 1..acknowledged was acknowledged
    long total = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1));
        int acks = -1;
        // Each writer goes on from the first unacknowledged value, so the acknowledged numbers
        // stay without gaps across all kills.
        const pid_t writer = startWriter(file, acknowledged + 1, acks);
        ASSERT_GT(writer, 0);
        // A random moment: after some acknowledgements and a random pause, or even
        // before the first one (while the store opens).
        const int waitFor = std::rand() % 40;
        std::string pending;
        char buf[4096];
        auto take = [&](ssize_t n) {
            pending.append(buf, std::size_t(n));
            // A read may end in the middle of a line. From "12\n13\n1" this takes 12 and 13 and
            // keeps "1" in pending until the rest arrives.
            for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
                const long n = std::stol(pending.substr(0, nl));
                ASSERT_EQ(n, acknowledged + 1) << "acknowledgements come in order";
                acknowledged = n;
                ++total;
            }
        };
        // One read can bring several lines, so the count may pass waitFor. With waitFor at 0
        // nothing is read and the kill can come before the first acknowledgement.
        for (long seen = acknowledged; acknowledged - seen < waitFor;) {
            const ssize_t n = read(acks, buf, sizeof buf);
            if (n <= 0) break;
            take(n);
        }
        usleep(useconds_t(std::rand() % 3000));
        kill(writer, SIGKILL);
        // Acknowledgements still in the pipe were sent before the writer died, so they count as
        // promises too. Without this loop a loss among them would go unnoticed.
        for (ssize_t n; (n = read(acks, buf, sizeof buf)) > 0;) take(n);
        close(acks);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with " << WEXITSTATUS(status);

        EXPECT_EQ(integrityOf(file), "ok");
        LogCapture cap;
        PreferenceStore store(file);
        // The message after << is evaluated when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(warnings(cap).empty()) << warnings(cap).front();
        // Starts from 1 in each round, so a value that a later kill or recovery destroyed is found
        // as well.
        for (long n = 1; n <= acknowledged; ++n)
            ASSERT_EQ(store.getInt("v" + std::to_string(n), -1), n) << "acknowledged value " << n << " lost";
    }
    RecordProperty("kills", kills);
    RecordProperty("acknowledged", int(total));
    std::printf("%d kills, %ld acknowledged values, none lost\n", kills, total);
}

struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
    const char* reason;  // part of the warning
};

// Fixed bytes that start 11, 48, 85, not with the text an SQLite file begins with, so the file is
// refused as no database at all.
void garbage(const fs::path& f) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xff);
    writeBytes(f, bytes);
}
void otherTables(const fs::path& f) { execOn(f, "CREATE TABLE scores(player TEXT, points INTEGER)"); }
void oldLayout(const fs::path& f) { execOn(f, "CREATE TABLE preferences(key TEXT PRIMARY KEY, value)"); }
// The right names and version, but no primary key: every write would fail.
void noPrimaryKey(const fs::path& f) {
    execOn(f, "CREATE TABLE preferences(key TEXT, type INTEGER, value); PRAGMA user_version = 1");
}
// The store builds a proper file and is closed before the version number is raised, so the version
// is all that differs from a good file.
void newerVersion(const fs::path& f) {
    { PreferenceStore s(f); s.setInt("mode", 1); }
    execOn(f, "PRAGMA user_version = 7");
}
void brokenPages(const fs::path& f) {
    {
        PreferenceStore s(f);
        for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), std::string(50, 'v'));
    }
    // The store above is closed, so its write-ahead log has been folded into the main file and the
    // rows are really in these bytes.
    std::string bytes = readBytes(f);
    ASSERT_GT(bytes.size(), 3u * 4096);
    // Overwrites offsets 4104 to 12287, which is page 2 after its first 8 bytes and all of page 3.
    // Page 1 with the file header stays whole, so the file still looks like a database until its
    // pages are examined.
    for (size_t i = 4096 + 8; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    writeBytes(f, bytes);
}

TEST(PreferenceStore, DamagedFileIsMovedAsideAndReplacedByAFreshOne) {
    const Damage cases[] = {
        {"garbage bytes", garbage, "file is not a database"},
        {"someone else's tables", otherTables, "no preferences table"},
        {"unknown layout", oldLayout, "unknown layout"},
        {"no primary key", noPrimaryKey, "unknown layout"},
        {"newer version", newerVersion, "layout version is 7"},
        {"broken pages", brokenPages, ""},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        TempFolder tmp;
        const fs::path file = tmp.path() / "prefs.sqlite3";
        d.make(file);
        // Written once the damage is done and its connections are closed, since SQLite would
        // otherwise use or remove a log of that name.
        writeBytes(file.string() + "-wal", "stale log");
        const std::string original = readBytes(file);

        LogCapture cap;
        {
            PreferenceStore store(file);
            const auto w = warnings(cap);
            ASSERT_EQ(w.size(), 1u);
            EXPECT_EQ(w[0].find('\n'), std::string::npos) << "one line: " << w[0];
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
        // At least the database and its "-wal" companion.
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

// A store holding mode = 1 and 300 other keys, closed cleanly.
void storeWithValues(const fs::path& f) {
    PreferenceStore s(f);
    s.setInt("mode", 1);
    for (int i = 0; i < 300; ++i) s.setString("key" + std::to_string(i), std::string(40, 'v'));
}

// Runs `body` in a child process that is killed (or exits) before returning.
template <class Body>
void inChild(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        // Without this the child would return into the test, run the remaining checks a second
        // time and delete the parent's folder.
        _exit(0);
    }
    // Once the child is reaped its locks are gone and its files no longer change, so the caller
    // may open them.
    waitpid(child, nullptr, 0);
}

TEST(PreferenceStore, EachKindOfDamageGivesOneWarningDefaultsAndKeepsTheFile) {
    enum class Expect { Fresh, Kept, InMemory };  // moved aside, values kept, path left alone
    struct Kind {
        const char* name;
        // A std::function rather than a plain pointer, because the lock case captures `holder`.
        std::function<void(const fs::path&)> make;
        Expect expect;
        const char* reason;  // part of the warning
    };
    // Set by the lock case to the process that must stay alive while the store is opened; -1 means
    // there is none.
    pid_t holder = -1;
    const Kind kinds[] = {
        {"truncated header", [](const fs::path& f) {
             storeWithValues(f);
             // The SQLite file header is 100 bytes long, so 60 bytes cut it short.
             fs::resize_file(f, 60);
         }, Expect::Fresh, "damaged"},
        {"flipped bytes", [](const fs::path& f) {
             storeWithValues(f);
             std::string bytes = readBytes(f);
             // The b-tree page headers of pages 2 to 4, where the table's rows are.
             for (std::size_t page = 1; page < 4 && page * 4096 < bytes.size(); ++page)
                 for (std::size_t i = 0; i < 12; ++i) bytes[page * 4096 + i] ^= char(0xff);
             writeBytes(f, bytes);
         }, Expect::Fresh, "damaged"},
        {"a killed writer's log", [](const fs::path& f) {
             storeWithValues(f);
             inChild([&] {
                 PreferenceStore s(f);
                 // Writes the values the file already held, so the checks for kept values fit this
                 // case and the journal case alike.
                 s.setInt("mode", 1);
                 s.setString("key7", std::string(40, 'v'));
                 kill(getpid(), SIGKILL);  // the write-ahead log is left as it was
             });
             EXPECT_TRUE(fs::exists(f.string() + "-wal"));
         }, Expect::Kept, nullptr},
        {"a hot journal", [](const fs::path& f) {
             storeWithValues(f);
             execOn(f, "PRAGMA journal_mode = DELETE");
             inChild([&] {
                 sqlite3* db = nullptr;
                 sqlite3_open(f.c_str(), &db);
                 // A cache of one page forces changed pages out to the file before any commit, so
                 // the file really is half updated. Opening it has to roll back through the
                 // journal, which turns mode from 9 to 1 again and restores the text of key7.
                 sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; UPDATE preferences SET value = 9 WHERE key = 'mode';"
                                  "UPDATE preferences SET value = 'w' WHERE key LIKE 'key%';",
                              nullptr, nullptr, nullptr);
                 kill(getpid(), SIGKILL);  // mid-transaction: the journal is hot
             });
         }, Expect::Kept, nullptr},
        {"a lock held by another process", [&holder](const fs::path& f) {
             storeWithValues(f);
             int ready[2];
             ASSERT_EQ(pipe(ready), 0);
             holder = fork();
             if (holder == 0) {
                 sqlite3* db = nullptr;
                 sqlite3_open(f.c_str(), &db);
                 sqlite3_exec(db, "PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
                 // Sent after the lock statement has run; the parent blocks on this byte and so
                 // does not open the store too early.
                 if (write(ready[1], "x", 1) != 1) _exit(1);
                 pause();
                 _exit(0);
             }
             char c;
             ASSERT_EQ(read(ready[0], &c, 1), 1);
             close(ready[0]);
             close(ready[1]);
         }, Expect::InMemory, "cannot be opened"},
        {"a folder in its place", [](const fs::path& f) { fs::create_directory(f); }, Expect::InMemory,
         "cannot be opened"},
        {"no primary key", noPrimaryKey, Expect::Fresh, "unknown layout"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        TempFolder tmp;
        const fs::path file = tmp.path() / "prefs.sqlite3";
        k.make(file);
        // An ASSERT that fails inside make leaves only that function, so the test has to stop
        // itself here.
        if (::testing::Test::HasFatalFailure()) return;
        const bool wasFile = fs::is_regular_file(file);
        // Taken after make, so the later comparisons are with the damaged file, not with the good
        // one it came from.
        const std::string before = wasFile ? readBytes(file) : std::string();

        LogCapture cap;
        PreferenceStore store(file);
        const auto w = warnings(cap);
        switch (k.expect) {
            case Expect::Kept:
                EXPECT_TRUE(w.empty()) << w.front();
                EXPECT_TRUE(store.persistent());
                EXPECT_EQ(store.getInt("mode", 0), 1) << "the last committed value";
                EXPECT_EQ(store.getString("key7"), std::string(40, 'v'));
                EXPECT_EQ(integrityOf(file), "ok");
                break;
            case Expect::Fresh:
            case Expect::InMemory: {
                ASSERT_EQ(w.size(), 1u);
                EXPECT_EQ(w[0].find('\n'), std::string::npos) << w[0];
                EXPECT_NE(w[0].find(k.reason), std::string::npos) << w[0];
                EXPECT_EQ(store.getInt("mode", 0), 0) << "defaults";
                EXPECT_EQ(store.persistent(), k.expect == Expect::Fresh);
                std::vector<fs::path> aside;
                // Leaves out the companion files, so the count below is the number of databases
                // moved aside.
                for (const fs::path& p : filesStartingWith(tmp.path(), "prefs.sqlite3.damaged-"))
                    if (p.string().find("-wal") == std::string::npos &&
                        p.string().find("-shm") == std::string::npos && p.string().find("-journal") == std::string::npos)
                        aside.push_back(p);
                if (k.expect == Expect::Fresh) {
                    ASSERT_EQ(aside.size(), 1u);
                    EXPECT_EQ(readBytes(aside[0]), before) << "the damaged file is kept as it was";
                } else {
                    EXPECT_TRUE(aside.empty());
                    if (wasFile) {
                        EXPECT_EQ(readBytes(file), before) << "the file is left alone";
                    }
                }
                break;
            }
        }
        // The test for a positive id matters: kill with -1 would signal every process the user may
        // signal. Resetting it keeps later rounds from killing an id the system may have given to
        // another process.
        if (holder > 0) {
            kill(holder, SIGKILL);
            waitpid(holder, nullptr, 0);
            holder = -1;
        }
    }
}

TEST(PreferenceStore, DamagedFilesMovedAsideTwiceKeepBoth) {
    TempFolder tmp;
    const fs::path file = tmp.path() / "prefs.sqlite3";
    garbage(file);
    { PreferenceStore s(file); }
    garbage(file);  // damaged again within the same second
    { PreferenceStore s(file); }
    // If the second move reused the first name, one damaged file would overwrite the other and a
    // single entry would be left.
    EXPECT_EQ(filesStartingWith(tmp.path(), "prefs.sqlite3.damaged-").size(), 2u);
}

TEST(PreferenceStore, UnopenablePathFallsBackToMemoryAndLeavesThePathAlone) {
    TempFolder tmp;
    const fs::path folder = tmp.path() / "prefs.sqlite3";
    fs::create_directory(folder);
    // A plain file where the second path needs a folder, so the folder for the preferences cannot
    // be made.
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
    // Made after a has written, so a database shared by all in-memory stores would show the key
    // here.
    EXPECT_FALSE(PreferenceStore::inMemory().hasKey("stxxx"));
}

TEST(PreferenceStore, MovedStoreKeepsWorking) {
    PreferenceStore a = PreferenceStore::inMemory();
    a.setInt("k", 4);
    PreferenceStore b(std::move(a));
    EXPECT_EQ(b.getInt("k"), 4);
    PreferenceStore c = PreferenceStore::inMemory();
    // c already holds an open store of its own, so this covers replacing one, not just filling an
    // empty object.
    c = std::move(b);
    EXPECT_EQ(c.getInt("k"), 4);
    c.setInt("k", 5);
    EXPECT_EQ(c.getInt("k"), 5);
}

// Remembers one environment variable and puts it back at the end of the scope, since the
// environment is shared by all tests in the process. A variable that was not set is removed again,
// which is why the old value is optional. The name is kept as a pointer, so pass a literal.
class EnvVar {
public:
    explicit EnvVar(const char* name) : name_(name) {
        // Copied into a string, because a later setenv or unsetenv may invalidate the pointer
        // getenv returned.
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
    // HOME is still unset here, so the absolute data home alone has to lead the default store into
    // the temporary folder, away from the user's real preferences.
    xdg.set(tmp.path().string());
    {
        PreferenceStore s = PreferenceStore::openDefault();
        EXPECT_TRUE(s.persistent());
        s.setInt("mode", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(tmp.path() / "nighthouse" / "prefs.sqlite3"));
}

}  // namespace
