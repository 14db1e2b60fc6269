#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

// Layout: one table `preferences(key TEXT PRIMARY KEY, type INTEGER, value)`, where
// `type` is the ValueType and `value` has no declared type, so SQLite keeps each
// value in the storage class it was written with. `PRAGMA user_version` marks the
// layout's version.
//
// Durability: every write is its own transaction (SQLite's autocommit), the journal
// is a write-ahead log and synchronous=FULL syncs each commit, so a kill or a power
// cut loses at most the write in flight and leaves a consistent file.
//
// Opening checks the file before trusting it (an integrity check, then the layout).
// A file that SQLite reports as not a database or as corrupt, that fails the check,
// or that holds some other layout is "damaged": it is renamed to
// `<name>.damaged-<timestamp>` (with its -wal, -shm and -journal companions, so a
// stale log is never replayed into the fresh file) and a fresh file takes its place.
// A file that cannot be opened at all (a folder, no permission, read-only, a busy
// lock) is left untouched and the store works in memory for the run. Either way one
// warning line names the path and says what happened.

namespace nh {
namespace {

constexpr int kSchemaVersion = 1;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Resets a statement when a call is done with it, whatever way it leaves.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* s) : s_(s) {}
    ~StmtUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_;
};

// Keys are outside input: their log lines show at most this much of them, escaped.
constexpr std::size_t kShownKeyLength = 80;

// Binds text; an empty view must still bind "" and never NULL.
int bindText(sqlite3_stmt* s, int index, std::string_view text) {
    if (text.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
    return sqlite3_bind_text(s, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}

enum class Problem { None, CannotOpen, Damaged };

struct Outcome {
    Problem problem = Problem::None;
    std::string reason;
};

// A reason goes into one warning line: SQLite's integrity check answers with a row
// per fault, each row possibly several lines long.
std::string oneLine(std::string reason) {
    const std::size_t limit = 200;
    for (char& c : reason)
        if (c == '\n' || c == '\r') c = ' ';
    if (reason.size() > limit) reason = reason.substr(0, limit) + "...";
    return reason;
}

Outcome cannotOpen(std::string reason) { return {Problem::CannotOpen, oneLine(std::move(reason))}; }
Outcome damaged(std::string reason) { return {Problem::Damaged, oneLine(std::move(reason))}; }

// An error from SQLite: damage when it says the content is bad, otherwise the file
// could not be used.
Outcome fromSqlite(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return damaged(std::move(msg));
    return cannotOpen(std::move(msg));
}

// Runs a query and collects the first column of every row as text.
int queryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Stmt s(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s.get(), 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Checks an open connection (integrity, layout) and, unless `checkOnly`, makes it
// ready (journal, table).
Outcome prepareDatabase(sqlite3* db, bool inMemory, bool checkOnly) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    if (!inMemory && !checkOnly && sqlite3_db_readonly(db, "main") == 1) return cannotOpen("the file is read-only");

    std::vector<std::string> rows;
    int rc = queryColumn(db, "PRAGMA integrity_check", rows);
    if (rc != SQLITE_OK) return fromSqlite(db, rc);
    if (rows.empty() || rows.front() != "ok")
        return damaged("integrity check failed: " + (rows.empty() ? std::string("no answer") : rows.front()));

    rows.clear();
    rc = queryColumn(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", rows);
    if (rc != SQLITE_OK) return fromSqlite(db, rc);
    std::vector<std::string> version;
    rc = queryColumn(db, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) return fromSqlite(db, rc);
    const int userVersion = version.empty() ? 0 : std::atoi(version.front().c_str());

    const bool fresh = rows.empty() && userVersion == 0;
    if (!fresh) {
        bool hasTable = false;
        for (const std::string& name : rows) hasTable |= name == "preferences";
        if (!hasTable) return damaged("it holds no preferences table");
        std::vector<std::string> columns;
        // Names, declared types and the primary key: a table without its key takes
        // no upsert, so every write would fail while the file looked fine.
        rc = queryColumn(db, "SELECT name || ':' || type || ':' || pk FROM pragma_table_info('preferences') ORDER BY cid",
                         columns);
        if (rc != SQLITE_OK) return fromSqlite(db, rc);
        if (columns != std::vector<std::string>{"key:TEXT:1", "type:INTEGER:0", "value::0"})
            return damaged("its preferences table has an unknown layout");
        if (userVersion != kSchemaVersion)
            return damaged(fmt::format("its layout version is {}, expected {}", userVersion, kSchemaVersion));
    }

    if (checkOnly) return {};
    // Only a file we accept has its journal mode changed: that setting lives in the file.
    if (!inMemory) {
        rows.clear();
        rc = queryColumn(db, "PRAGMA journal_mode = WAL", rows);
        if (rc != SQLITE_OK) return fromSqlite(db, rc);
        // A file system without shared memory keeps the rollback journal, which is
        // just as safe, only slower.
        rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fromSqlite(db, rc);
    }
    if (fresh) {
        const std::string sql = fmt::format(
            "BEGIN;"
            "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
            "PRAGMA user_version = {};"
            "COMMIT;",
            kSchemaVersion);
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Outcome o = fromSqlite(db, rc);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return o;
        }
    }
    return {};
}

struct Opened {
    sqlite3* db = nullptr;
    Outcome outcome;
};

// Checks an existing file through a read-only connection, which changes nothing
// on disk (a read-write one would fold or drop a write-ahead log when it closes), so
// a damaged file is moved aside exactly as it was found. Only damage counts here;
// anything else (a hot journal that a read-only connection may not roll back, say)
// is left to the read-write open to settle.
bool looksDamaged(const std::filesystem::path& file, Outcome& out) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    Outcome o = rc == SQLITE_OK ? prepareDatabase(db, /*inMemory=*/false, /*checkOnly=*/true) : Outcome{};
    sqlite3_close_v2(db);
    if (o.problem != Problem::Damaged) return false;
    out = std::move(o);
    return true;
}

Opened openFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    const bool exists = !ec && std::filesystem::exists(status);
    if (exists && !std::filesystem::is_regular_file(status)) return {nullptr, cannotOpen("it is not a regular file")};
    if (Outcome o; exists && looksDamaged(file, o)) return {nullptr, std::move(o)};

    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Outcome o = cannotOpen(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return {nullptr, std::move(o)};
    }
    Outcome o = prepareDatabase(db, false, false);
    if (o.problem != Problem::None) {
        sqlite3_close_v2(db);
        return {nullptr, std::move(o)};
    }
    return {db, {}};
}

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames a damaged file and its companions out of the way; returns the new name of
// the main file, or an empty path with `error` set.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    const std::string base = file.string() + ".damaged-" + timestamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n) {
        if (n > 1000) {
            error = "no free name to move it to";
            return {};
        }
        target = base + "-" + std::to_string(n);
    }
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path companion = file.string() + suffix;
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, target.string() + suffix, ec);
        if (ec) {
            error = fmt::format("{} could not be moved: {}", companion.string(), ec.message());
            return {};
        }
    }
    return target;
}

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a service, a bare environment): ask the password database.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return {};
}

const char* const kInMemory = "using default preferences in memory for this run";

}  // namespace

struct PreferenceStore::Statements {
    Stmt has, get, set, remove, removeAll;
};

struct PreferenceStore::Value {
    ValueType type;
    std::int64_t i = 0;
    double f = 0;
    std::string_view s;
};

void PreferenceStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

PreferenceStore::PreferenceStore() { openMemory(); }

PreferenceStore::PreferenceStore(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    if (file.empty()) {
        log::warn("No place for the preferences file (neither XDG_DATA_HOME nor a home folder is known); {}",
                  kInMemory);
        openMemory();
        return;
    }
    if (const fs::path dir = file.parent_path(); !dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            log::warn("Preferences folder {} cannot be created ({}); {}", dir.string(), ec.message(), kInMemory);
            openMemory();
            return;
        }
    }

    Opened first = openFile(file);
    if (first.outcome.problem == Problem::CannotOpen) {
        log::warn("Preferences file {} cannot be opened ({}); {}", file.string(), first.outcome.reason, kInMemory);
        openMemory();
        return;
    }
    if (first.outcome.problem == Problem::Damaged) {
        std::string error;
        const fs::path aside = moveAside(file, error);
        if (aside.empty()) {
            log::warn("Preferences file {} is damaged ({}) and could not be moved aside ({}); {}", file.string(),
                      first.outcome.reason, error, kInMemory);
            openMemory();
            return;
        }
        Opened fresh = openFile(file);
        if (fresh.outcome.problem != Problem::None) {
            log::warn("Preferences file {} is damaged ({}); moved it aside to {}, but a fresh file could not be "
                      "made ({}); {}",
                      file.string(), first.outcome.reason, aside.string(), fresh.outcome.reason, kInMemory);
            openMemory();
            return;
        }
        log::warn("Preferences file {} is damaged ({}); moved it aside to {} and started with fresh preferences",
                  file.string(), first.outcome.reason, aside.string());
        first = fresh;
    }
    db_.reset(first.db);
    file_ = file;
    prepare();
}

PreferenceStore PreferenceStore::inMemory() { return PreferenceStore(); }

PreferenceStore PreferenceStore::openDefault() { return PreferenceStore(defaultPath()); }

std::filesystem::path PreferenceStore::defaultPath() {
    namespace fs = std::filesystem;
    // Relative values of XDG_DATA_HOME are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "nighthouse" / "prefs.sqlite3";
    const fs::path home = homeFolder();
    if (home.empty()) return {};
    return home / ".local" / "share" / "nighthouse" / "prefs.sqlite3";
}

PreferenceStore::PreferenceStore(PreferenceStore&&) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept {
    if (this != &other) {
        stmts_.reset();  // before the connection they belong to
        db_ = std::move(other.db_);
        stmts_ = std::move(other.stmts_);
        file_ = std::move(other.file_);
    }
    return *this;
}
PreferenceStore::~PreferenceStore() { stmts_.reset(); }

void PreferenceStore::openMemory() {
    stmts_.reset();
    db_.reset();
    file_.clear();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK || prepareDatabase(db, true, false).problem != Problem::None) {
        log::error("Preferences: even a store in memory could not be made ({}); nothing will be kept",
                   db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return;
    }
    db_.reset(db);
    prepare();
}

void PreferenceStore::prepare() {
    auto stmts = std::make_unique<Statements>();
    auto make = [&](Stmt& out, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc == SQLITE_OK;
    };
    const bool ok = make(stmts->has, "SELECT 1 FROM preferences WHERE key = ?1") &&
                    make(stmts->get, "SELECT type, value FROM preferences WHERE key = ?1") &&
                    make(stmts->set,
                         "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value") &&
                    make(stmts->remove, "DELETE FROM preferences WHERE key = ?1") &&
                    make(stmts->removeAll, "DELETE FROM preferences");
    if (!ok) {
        log::error("Preferences: the store's queries could not be prepared ({}); nothing will be kept",
                   sqlite3_errmsg(db_.get()));
        return;
    }
    stmts_ = std::move(stmts);
}

namespace {
const char* where(const std::filesystem::path& file) { return file.empty() ? "memory" : file.c_str(); }
}  // namespace

bool PreferenceStore::hasKey(std::string_view key) const {
    if (!stmts_) return false;
    StmtUse use(stmts_->has.get());
    int rc = bindText(use.get(), 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        log::warn("Preferences: could not look up \"{}\" in {} ({})", log::printable(key, kShownKeyLength), where(file_),
                  sqlite3_errmsg(db_.get()));
    return false;
}

std::vector<std::string> PreferenceStore::keys() const {
    std::vector<std::string> out;
    if (!db_) return out;
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), "SELECT key FROM preferences ORDER BY CAST(key AS BLOB)", -1, &raw, nullptr);
    Stmt s(raw);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            const void* text = sqlite3_column_blob(s.get(), 0);
            const int bytes = sqlite3_column_bytes(s.get(), 0);
            out.emplace_back(text ? static_cast<const char*>(text) : "", static_cast<std::size_t>(bytes));
        }
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        log::warn("Preferences: could not list the keys in {} ({})", where(file_), sqlite3_errmsg(db_.get()));
        out.clear();
    }
    return out;
}

namespace {
struct Row {
    int type = -1;
    int storage = SQLITE_NULL;
    std::int64_t i = 0;
    double f = 0;
    std::string s;
};

// Reads a key's row into `out`; false when absent or unreadable.
bool readRow(sqlite3_stmt* get, std::string_view key, const std::filesystem::path& file, Row& out, bool wantText) {
    StmtUse use(get);
    int rc = bindText(use.get(), 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(use.get());
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        log::warn("Preferences: could not read \"{}\" from {} ({})", log::printable(key, kShownKeyLength), where(file),
                  sqlite3_errmsg(sqlite3_db_handle(use.get())));
        return false;
    }
    out.type = sqlite3_column_int(use.get(), 0);
    out.storage = sqlite3_column_type(use.get(), 1);
    if (out.storage == SQLITE_INTEGER) out.i = sqlite3_column_int64(use.get(), 1);
    if (out.storage == SQLITE_FLOAT) out.f = sqlite3_column_double(use.get(), 1);
    if (out.storage == SQLITE_TEXT && wantText) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 1));
        out.s.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(use.get(), 1)));
    }
    return true;
}

constexpr int kInt = 0, kFloat = 1, kString = 2;
}  // namespace

int PreferenceStore::getInt(std::string_view key, int fallback) const {
    Row row;
    if (!stmts_ || !readRow(stmts_->get.get(), key, file_, row, false)) return fallback;
    if (row.type == kInt && row.storage == SQLITE_INTEGER) {
        if (row.i > INT_MAX) return INT_MAX;
        if (row.i < INT_MIN) return INT_MIN;
        return static_cast<int>(row.i);
    }
    if (row.type == kFloat && row.storage == SQLITE_FLOAT && !std::isnan(row.f)) {
        if (row.f >= static_cast<double>(INT_MAX)) return INT_MAX;
        if (row.f <= static_cast<double>(INT_MIN)) return INT_MIN;
        return static_cast<int>(std::llround(row.f));
    }
    return fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
    Row row;
    if (!stmts_ || !readRow(stmts_->get.get(), key, file_, row, false)) return fallback;
    if (row.type == kFloat && row.storage == SQLITE_FLOAT) return static_cast<float>(row.f);
    // SQLite keeps NaN as NULL.
    if (row.type == kFloat && row.storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    if (row.type == kInt && row.storage == SQLITE_INTEGER) return static_cast<float>(row.i);
    return fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    Row row;
    if (!stmts_ || !readRow(stmts_->get.get(), key, file_, row, true)) return std::string(fallback);
    if (row.type == kString && row.storage == SQLITE_TEXT) return row.s;
    return std::string(fallback);
}

bool PreferenceStore::write(std::string_view key, const Value& v) {
    if (!stmts_) {
        log::warn("Preferences: could not store \"{}\" (the store is not usable)", log::printable(key, kShownKeyLength));
        return false;
    }
    StmtUse use(stmts_->set.get());
    int rc = bindText(use.get(), 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(use.get(), 2, static_cast<int>(v.type));
    if (rc == SQLITE_OK) {
        switch (v.type) {
            case ValueType::Int: rc = sqlite3_bind_int64(use.get(), 3, v.i); break;
            case ValueType::Float: rc = sqlite3_bind_double(use.get(), 3, v.f); break;
            case ValueType::String: rc = bindText(use.get(), 3, v.s); break;
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(use.get());
    if (rc != SQLITE_DONE) {
        log::warn("Preferences: could not store \"{}\" in {} ({})", log::printable(key, kShownKeyLength), where(file_), sqlite3_errmsg(db_.get()));
        return false;
    }
    return true;
}

bool PreferenceStore::setInt(std::string_view key, int value) {
    Value v{ValueType::Int, 0, 0, {}};
    v.i = value;
    return write(key, v);
}

bool PreferenceStore::setFloat(std::string_view key, float value) {
    Value v{ValueType::Float, 0, 0, {}};
    v.f = value;
    return write(key, v);
}

bool PreferenceStore::setString(std::string_view key, std::string_view value) {
    Value v{ValueType::String, 0, 0, {}};
    v.s = value;
    return write(key, v);
}

bool PreferenceStore::deleteKey(std::string_view key) {
    if (!stmts_) return false;
    StmtUse use(stmts_->remove.get());
    int rc = bindText(use.get(), 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(use.get());
    if (rc != SQLITE_DONE) {
        log::warn("Preferences: could not delete \"{}\" from {} ({})", log::printable(key, kShownKeyLength), where(file_),
                  sqlite3_errmsg(db_.get()));
        return false;
    }
    return true;
}

bool PreferenceStore::deleteAll() {
    if (!stmts_) return false;
    StmtUse use(stmts_->removeAll.get());
    const int rc = sqlite3_step(use.get());
    if (rc != SQLITE_DONE) {
        log::warn("Preferences: could not delete the preferences in {} ({})", where(file_), sqlite3_errmsg(db_.get()));
        return false;
    }
    return true;
}

}  // namespace nh
