#pragma once
// The persistent key-value store for preferences: string keys holding a whole
// number, a float or a text, one typed row per key in an SQLite file. Every write is
// committed at once. A file that cannot be used never stops the game: the store
// logs one warning and carries on (see docs/engine-services.md).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace nh {

class PreferenceStore {
public:
    enum class ValueType { Int = 0, Float = 1, String = 2 };

    // Opens (or creates) the store in `file`, creating its folder. Falls back to a
    // store in memory, with one warning, when the file cannot be used.
    explicit PreferenceStore(const std::filesystem::path& file);
    // The store at defaultPath().
    static PreferenceStore openDefault();
    // A fresh, empty store that lives in memory only; each one is separate.
    static PreferenceStore inMemory();
    // $XDG_DATA_HOME/nighthouse/prefs.sqlite3, else ~/.local/share/nighthouse/prefs.sqlite3;
    // empty when neither place is known.
    static std::filesystem::path defaultPath();

    PreferenceStore(PreferenceStore&&) noexcept;
    PreferenceStore& operator=(PreferenceStore&&) noexcept;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore();

    bool hasKey(std::string_view key) const;
    // Every stored key, in byte order; empty (with a warning) when they cannot be read.
    std::vector<std::string> keys() const;
    // Reads return `fallback` when the key is absent or holds a value of another
    // kind: an int key reads as a float, a float key as the nearest int (limited to
    // the int range), and a text key never reads as a number nor a number as text.
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;

    // Writes replace the key's value and type and are committed before they return;
    // false (with a warning) when the value could not be stored.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    bool deleteKey(std::string_view key);
    bool deleteAll();

    // False for a store in memory, chosen or fallen back to.
    bool persistent() const { return !file_.empty(); }
    // The file in use; empty in memory.
    const std::filesystem::path& file() const { return file_; }

private:
    struct Statements;
    struct Value;
    PreferenceStore();  // in memory
    void openMemory();
    void prepare();
    bool write(std::string_view key, const Value& value);

    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    // Statements are finalised before the connection closes (members are destroyed
    // in reverse order).
    std::unique_ptr<sqlite3, DbCloser> db_;
    std::unique_ptr<Statements> stmts_;
    std::filesystem::path file_;
};

}  // namespace nh
