#pragma once
// Cooked documents: the Node tree of a content file kept in a compact binary form
// in a cache folder, one file per content hash of the source bytes, so that a file
// read again (in this process or a later one) skips the YAML parse. A cooked file is
// checked whole before it is used (its source's size and hash, a checksum of its
// body, every length inside it); one that is missing, stale, damaged or beyond the
// reader's limits is ignored and written anew from the parse, so the cache can make
// a read faster but never change what it gives. Only documents that parsed without
// an error are kept. The cache never logs: a folder that cannot be written leaves
// reads as they are without it.
#include "engine/reflect/DocumentReader.h"
#include "engine/reflect/Node.h"

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace nh::content {

class DocumentCache {
public:
    // At most this many cooked files are kept; past it the oldest quarter goes.
    static constexpr std::size_t kMaxEntries = 512;

    explicit DocumentCache(std::filesystem::path folder = {});  // empty: no cache

    // The cache every read of a content file uses: NH_CACHE_DIR when set (empty
    // turns the cache off), else $XDG_CACHE_HOME/nighthouse, else ~/.cache/nighthouse;
    // cooked documents live in its documents/ folder, other cooked data beside it.
    static DocumentCache& standard();
    static std::filesystem::path defaultFolder();

    std::filesystem::path folder() const;
    void setFolder(std::filesystem::path folder);  // empty: no cache
    // A second folder of cooked files, made when the program was built from its
    // shipped content: read, checked the same way, when the cache folder lacks an
    // entry; never written. Empty: none.
    std::filesystem::path prebuiltFolder() const;
    void setPrebuiltFolder(std::filesystem::path folder);
    // Where the cooked form of a file with these bytes lives (empty without a folder).
    std::filesystem::path entryFor(std::string_view bytes) const;

    // The tree cooked from exactly these bytes, or nullopt when there is none to
    // trust (then the caller parses and stores).
    std::optional<Node> load(std::string_view bytes, const DocumentLimits& limits) const;
    // Keeps the tree parsed from these bytes; false when it could not be written.
    bool store(std::string_view bytes, const Node& root) const;

    // Other cooked data in the same folder, checked the same way: the bytes kept
    // under `kind` (a folder name) for a key made of the inputs' bytes, or nullopt.
    std::optional<std::string> loadBlob(std::string_view kind, std::string_view key) const;
    bool storeBlob(std::string_view kind, std::string_view key, std::string_view blob) const;

private:
    std::filesystem::path entry(std::string_view kind, std::string_view key) const;
    void trim(const std::filesystem::path& dir) const;

    mutable std::mutex mutex_;
    std::filesystem::path folder_;
    std::filesystem::path prebuilt_;
};

}  // namespace nh::content
