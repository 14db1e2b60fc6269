// A cooked file, all numbers little-endian:
//   header  "NHCOOK01", key size, key hash (128 bits, low then high), body size,
//           body hash: five 8-byte fields after the magic
//   body    for a document: its node count and depth (8 bytes each), then
//           one node after another, depth first: a byte of kind (bits 0-1) and
//           quoted (bit 2), line and column as varints, then by kind a scalar's
//           length and bytes, a list's item count and items, or a map's entry count
//           and for each entry its key's length and bytes and its value.
// The node count and depth are counted as the reader counts them (each node and
// each map key one), so a document beyond the caller's limits is parsed again and
// fails there with the reader's own error.
#include "engine/reflect/DocumentCache.h"

#include <xxhash.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace nh::content {

namespace {

// A file that starts with other bytes counts as a miss, so changing these bytes makes every
// existing entry be ignored.
constexpr char kMagic[8] = {'N', 'H', 'C', 'O', 'O', 'K', '0', '1'};
// 8 bytes of magic and 40 of fields: the body starts at byte 48.
constexpr std::size_t kHeaderSize = sizeof(kMagic) + std::size_t{5} * 8;
constexpr std::uint64_t kMaxFileSize = 256u << 20;

// Shifting the value, not copying its memory, gives the same bytes whatever the byte order of the
// machine.
void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}

std::uint64_t getU64(const char* p) {
    std::uint64_t v = 0;
    // The cast through unsigned char matters where char is signed: a byte 0xff would otherwise
    // widen to all ones and overwrite the higher bytes.
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// Writes seven bits at a time, lowest first, with the top bit set on all but the last byte. 300
// becomes 0xac 0x02: its low seven bits are 0x2c, plus 0x80, and 300 >> 7 is 2.
void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Gathers the encoded nodes and their totals in one walk. store puts the totals in front
// afterwards, since they are known only when the walk is done.
struct Writer {
    std::string body;
    std::uint64_t nodes = 0;
    std::uint64_t depth = 0;

    void text(const std::string& s) {
        putVarint(body, s.size());
        body.append(s);
    }
    // The root is at level 0. A list of two scalars gives nodes 3 and depth 1; a map with one
    // scalar entry gives the same, as its key counts too.
    void node(const Node& n, std::uint64_t level) {
        ++nodes;
        depth = std::max(depth, level);
        body.push_back(static_cast<char>(static_cast<int>(n.kind) | (n.quoted ? 4 : 0)));
        // A negative number would turn into a huge unsigned one, which Reader::number refuses, so
        // it is stored as 0.
        putVarint(body, static_cast<std::uint64_t>(std::max(n.line, 0)));
        putVarint(body, static_cast<std::uint64_t>(std::max(n.column, 0)));
        switch (n.kind) {
            case Node::Kind::Null: break;
            case Node::Kind::Scalar: text(n.scalar); break;
            case Node::Kind::List:
                putVarint(body, n.items.size());
                for (const Node& item : n.items) node(item, level + 1);
                break;
            case Node::Kind::Map:
                putVarint(body, n.map.size());
                for (const auto& [key, value] : n.map) {
                    // Matches the extra take() for each key in Reader::node; if only one side
                    // changed, load would reject the document.
                    ++nodes;
                    text(key);
                    node(value, level + 1);
                }
                break;
        }
    }
};

// Every read is bounded by the body and by the counts the header claims; the first
// fault makes the whole body unusable.
struct Reader {
    // Points into a body the caller owns, which must outlive the reader. It only moves forward, up
    // to end.
    const char* p;
    const char* end;
    // Starts at the count the body claims and must be exactly 0 after the root is read.
    std::uint64_t nodesLeft;
    std::uint64_t maxDepth;

    bool varint(std::uint64_t& v) {
        v = 0;
        // Allows ten bytes, enough for 64 bits; a tenth byte that still announces another ends the
        // read as a fault.
        for (int shift = 0; shift < 64; shift += 7) {
            if (p == end) return false;
            const auto byte = static_cast<unsigned char>(*p++);
            v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) return true;
        }
        return false;
    }
    bool number(int& out) {
        std::uint64_t v = 0;
        if (!varint(v) || v > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(v);
        return true;
    }
    bool text(std::string& out) {
        std::uint64_t n = 0;
        // Compares the length with the bytes left before p moves, so a huge length can't carry the
        // pointer past end.
        if (!varint(n) || n > static_cast<std::uint64_t>(end - p)) return false;
        out.assign(p, static_cast<std::size_t>(n));
        p += n;
        return true;
    }
    // A count of children, each of which takes at least 3 bytes of the body.
    bool count(std::uint64_t& n) { return varint(n) && n <= static_cast<std::uint64_t>(end - p) / 3; }
    bool take() {
        if (nodesLeft == 0) return false;
        --nodesLeft;
        return true;
    }
    // Mirrors Writer::node field by field, so the two must change together. On failure out may be
    // half filled; load then drops the whole tree.
    bool node(Node& out, std::uint64_t level) {
        // The level is tested before any recursion, so nesting in the body can't go deeper than
        // the depth load has already held against the limits.
        if (level > maxDepth || p == end || !take()) return false;
        const auto tag = static_cast<unsigned char>(*p++);
        // Only the three low bits have a meaning; a tag with any other bit set is not one the
        // writer produces.
        if ((tag & ~7u) != 0) return false;
        out.kind = static_cast<Node::Kind>(tag & 3u);
        out.quoted = (tag & 4u) != 0;
        if (!number(out.line) || !number(out.column)) return false;
        std::uint64_t n = 0;
        switch (out.kind) {
            case Node::Kind::Null: return true;
            case Node::Kind::Scalar: return text(out.scalar);
            case Node::Kind::List:
                if (!count(n)) return false;
                // Allocates before the items are read, which count() keeps in proportion to the
                // body: with 30 bytes left, at most 10 items.
                out.items.resize(static_cast<std::size_t>(n));
                for (Node& item : out.items)
                    if (!node(item, level + 1)) return false;
                return true;
            case Node::Kind::Map:
                if (!count(n)) return false;
                out.map.resize(static_cast<std::size_t>(n));
                for (auto& [key, value] : out.map)
                    if (!take() || !text(key) || !node(value, level + 1)) return false;
                return true;
        }
        return false;
    }
};

XXH128_hash_t sourceHash(std::string_view bytes) { return XXH3_128bits(bytes.data(), bytes.size()); }

// Two groups of 16 digits, high half first, plus the ending zero fill the 33 chars. The zero
// padding keeps all names the same length.
std::string hex(XXH128_hash_t h) {
    char name[33];
    std::snprintf(name, sizeof name, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                  static_cast<unsigned long long>(h.low64));
    return name;
}

bool readWhole(const std::filesystem::path& file, std::string& out) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    char chunk[1 << 16];
    std::size_t got = 0;
    bool ok = true;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        out.append(chunk, got);
        // Tested after each chunk, so an oversized file is given up at most one chunk past the
        // limit.
        if (out.size() > kMaxFileSize) {
            ok = false;
            break;
        }
    }
    // fread also returns 0 on an error, so this tells a broken read from the end of the file.
    ok = ok && !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The body of the cooked file at `path` when it was made from exactly `key`.
std::optional<std::string> readChecked(const std::filesystem::path& path, std::string_view key, XXH128_hash_t hash) {
    std::string file;
    // The size is tested before the magic and the fields are looked at, as both read at fixed
    // offsets within the header.
    if (!readWhole(path, file) || file.size() < kHeaderSize || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    const char* p = file.data() + sizeof kMagic;
    const std::string_view body(file.data() + kHeaderSize, file.size() - kHeaderSize);
    // The key itself is not stored: its size and 128-bit hash stand for it. The body's size and
    // hash catch a file that was cut short or altered.
    if (getU64(p) != key.size() || getU64(p + 8) != hash.low64 || getU64(p + 16) != hash.high64 ||
        getU64(p + 24) != body.size() || getU64(p + 32) != XXH3_64bits(body.data(), body.size()))
        return std::nullopt;
    return std::string(body);
}

}  // namespace

DocumentCache::DocumentCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path DocumentCache::defaultFolder() {
    // Taken even when set to nothing: the folder is then empty, which turns off storing and leaves
    // only the prebuilt folder to load from. The other two variables are passed over when empty.
    if (const char* own = std::getenv("NH_CACHE_DIR")) return own;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "nighthouse";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "nighthouse";
    return {};
}

DocumentCache& DocumentCache::standard() {
    // Built on the first call, so later changes to the environment have no effect; setFolder still
    // does.
    static DocumentCache cache(defaultFolder());
    return cache;
}

std::filesystem::path DocumentCache::folder() const {
    std::lock_guard lock(mutex_);
    return folder_;
}

void DocumentCache::setFolder(std::filesystem::path folder) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
}

// Takes the lock itself, so callers must not hold it. An empty result means there is no folder to
// store in.
std::filesystem::path DocumentCache::entry(std::string_view kind, std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (folder_.empty()) return {};
    return folder_ / std::string(kind) / (hex(sourceHash(key)) + ".cooked");
}

std::filesystem::path DocumentCache::entryFor(std::string_view bytes) const { return entry("documents", bytes); }

std::filesystem::path DocumentCache::prebuiltFolder() const {
    std::lock_guard lock(mutex_);
    return prebuilt_;
}

void DocumentCache::setPrebuiltFolder(std::filesystem::path folder) {
    std::lock_guard lock(mutex_);
    prebuilt_ = std::move(folder);
}

std::optional<std::string> DocumentCache::loadBlob(std::string_view kind, std::string_view key) const {
    std::filesystem::path own, prebuilt;
    {
        // Copies both folders under the lock and releases it, so file reads don't hold up other
        // threads.
        std::lock_guard lock(mutex_);
        own = folder_;
        prebuilt = prebuilt_;
    }
    if (own.empty() && prebuilt.empty()) return std::nullopt;
    const XXH128_hash_t hash = sourceHash(key);
    // Has to give the same name as entry(), or stored files would not be found.
    const std::string name = hex(hash) + ".cooked";
    // A missing or unusable file in the own folder is not final; the prebuilt one is tried next.
    if (!own.empty())
        if (auto body = readChecked(own / std::string(kind) / name, key, hash)) return body;
    if (!prebuilt.empty()) return readChecked(prebuilt / std::string(kind) / name, key, hash);
    return std::nullopt;
}

bool DocumentCache::storeBlob(std::string_view kind, std::string_view key, std::string_view blob) const {
    const auto path = entry(kind, key);
    if (path.empty()) return false;
    std::error_code ec;
    // The return value is false for a folder that already exists, so ec alone tells failure.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return false;
    const XXH128_hash_t hash = sourceHash(key);
    std::string file(kMagic, sizeof kMagic);
    for (std::uint64_t v : {std::uint64_t(key.size()), std::uint64_t(hash.low64), std::uint64_t(hash.high64),
                            std::uint64_t(blob.size()), std::uint64_t(XXH3_64bits(blob.data(), blob.size()))})
        putU64(file, v);
    file += blob;
    // Written aside and renamed into place, so a reader in another process sees the
    // whole file or none.
    static std::atomic<unsigned> serial{0};
    auto temporary = path;
    // The process id and the serial keep two processes or threads that store the same key from
    // writing to one temporary file.
    temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // Buffered bytes may reach the disk only here, so a full disk can show up at closing even
    // though fwrite succeeded.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // Runs on this kind's folder alone, so each kind has its own allowance of entries.
    trim(path.parent_path());
    return true;
}

std::optional<Node> DocumentCache::load(std::string_view bytes, const DocumentLimits& limits) const {
    const auto body = loadBlob("documents", bytes);
    // The node count and the depth take the first 16 bytes.
    if (!body || body->size() < 16) return std::nullopt;
    const std::uint64_t nodes = getU64(body->data()), depth = getU64(body->data() + 8);
    // A negative limit counts as 0; cast directly it would become a huge unsigned number and let
    // any depth through.
    if (nodes > limits.maxNodes || depth > static_cast<std::uint64_t>(std::max(limits.maxDepth, 0)))
        return std::nullopt;
    Node root;
    Reader reader{body->data() + 16, body->data() + body->size(), nodes, depth};
    // The tree counts only if it used up every byte and every claimed node; anything left over
    // makes it a miss.
    if (!reader.node(root, 0) || reader.p != reader.end || reader.nodesLeft != 0) return std::nullopt;
    return root;
}

bool DocumentCache::store(std::string_view bytes, const Node& root) const {
    Writer w;
    w.node(root, 0);
    std::string body;
    putU64(body, w.nodes);
    putU64(body, w.depth);
    body += w.body;
    return storeBlob("documents", bytes, body);
}

void DocumentCache::trim(const std::filesystem::path& dir) const {
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> entries;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code timeError;
        // Another process may have removed the file since it was listed; it is then skipped and
        // the listing goes on.
        const auto when = it->last_write_time(timeError);
        if (!timeError) entries.emplace_back(when, it->path());
    }
    if (entries.size() <= kMaxEntries) return;
    std::sort(entries.begin(), entries.end());
    // The pairs sort by write time first, so the oldest quarter goes: of 101 entries, 25. Removing
    // a batch leaves room for many stores before the next removal.
    for (std::size_t i = 0; i < entries.size() / 4; ++i) std::filesystem::remove(entries[i].second, ec);
}

}  // namespace nh::content
