/*
 * Puts the cooked form of a document against a plain parse of the same bytes: whichever way a read
 * is served, the tree or the error must be the same. Trees are flattened to text so that one
 * string comparison covers every field. The fixture points the process-wide cache at a temporary
 * folder, and its helpers parse without the cache, read through it, or name the cooked file that
 * belongs to the current bytes. The cases then edit, damage, limit, lock or replace that cooked
 * file; two last ones use cache objects of their own.
 */
#include "engine/reflect/DocumentCache.h"
#include "engine/reflect/DocumentReader.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nh::content::ContentError;
using nh::content::DocumentCache;
using nh::content::DocumentLimits;
using nh::content::DocumentReader;
using nh::content::Node;

// A tree written out with every field a reader can see, to compare trees whole.
void dump(const Node& n, std::ostream& out) {
    // The line and column are part of the text, so a cooked tree that lost its positions would
    // differ even with equal values. The brackets around the children keep a nested tree from
    // looking like a flat one.
    out << static_cast<int>(n.kind) << (n.quoted ? "q" : "") << '@' << n.line << ':' << n.column;
    if (n.isScalar()) out << '=' << n.scalar;
    out << '[';
    for (const Node& item : n.items) dump(item, out);
    // Entries are written in the order the map yields them, so a change in key order shows up as a
    // difference too.
    for (const auto& [key, value] : n.map) {
        out << key << "->";
        dump(value, out);
    }
    out << ']';
}

std::string dump(const Node& n) {
    std::ostringstream out;
    dump(n, out);
    return out.str();
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Nine lines mixing block and flow style, quoted, empty and null values, a multi-line text and
// deep nesting, so that each has to survive cooking. Tests that append to it rely on the next line
// being the tenth.
const std::string kRoom =
    "name: Room\n"
    "objects:\n"
    "  - name: Lamp\n"
    "    tags: [light, 'quoted text', \"\"]\n"
    "    nothing: ~\n"
    "    notes: |\n"
    "      two\n"
    "      lines\n"
    "    nested: {a: {b: [1, 2, {c: d}]}}\n";

// A content file read through a cache folder of its own (the standard cache is
// pointed at it for the test and back afterwards).
class DocumentCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer, and the
        // string holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "nh-cache-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The standard cache is shared by the whole process, so its folder is remembered here and
        // put back in TearDown.
        before_ = DocumentCache::standard().folder();
        DocumentCache::standard().setFolder(dir_ / "cache");
        file_ = dir_ / "room.yaml";
        writeAll(file_, kRoom);
    }
    void TearDown() override {
        DocumentCache::standard().setFolder(before_);
        DocumentCache::standard().setPrebuiltFolder({});
        std::error_code ec;
        // One test takes write permission away from the documents folder, and its contents could
        // not be deleted until that is given back. The error code absorbs the cases where these
        // folders were never made.
        fs::permissions(dir_ / "cache", fs::perms::owner_all, ec);
        fs::permissions(dir_ / "cache" / "documents", fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    // What parsing the file's bytes gives, without any cache.
    std::string parsed() const {
        // Uses the same display name as read(), so that error texts from both can be compared as
        // well as trees.
        ContentError error;
        auto root = DocumentReader::parse(readAll(file_), "room.yaml", error);
        return root ? dump(*root) : "error: " + error.toString();
    }
    std::string read(const DocumentLimits& limits = {}) const {
        ContentError error;
        auto root = DocumentReader::read(file_, "room.yaml", error, limits);
        return root ? dump(*root) : "error: " + error.toString();
    }
    // Worked out anew at each call from the file's current bytes and the cache's current folder. A
    // test that edits the file or switches folders must keep the old path first if it still needs
    // it.
    fs::path entry() const { return DocumentCache::standard().entryFor(readAll(file_)); }

    fs::path dir_, before_, file_;
};

TEST_F(DocumentCacheTest, AFileReadOnceIsCookedAndReadAgainFromTheCookedFormAsTheSameTree) {
    EXPECT_FALSE(fs::exists(dir_ / "cache")) << "a missing folder is made at the first read";
    const std::string first = read();
    EXPECT_EQ(first, parsed());
    ASSERT_TRUE(fs::exists(entry()));
    // Asks the cache directly, because read() would give the same tree by parsing again and could
    // hide a miss.
    auto cooked = DocumentCache::standard().load(readAll(file_), {});
    ASSERT_TRUE(cooked.has_value()) << "the cooked form serves the same bytes";
    EXPECT_EQ(dump(*cooked), first) << "kinds, quotes, lines, columns, keys in order";
    EXPECT_EQ(read(), first);
}

TEST_F(DocumentCacheTest, AnEditedFileIsParsedAgainAndItsOldCookedFormIsNotUsed) {
    (void)read();
    const fs::path old = entry();
    writeAll(file_, kRoom + "  - name: Chair\n");
    EXPECT_NE(entry(), old);
    EXPECT_EQ(read(), parsed());
    EXPECT_NE(read().find("Chair"), std::string::npos);
    // A cooked form under the new bytes' name but made from other bytes is stale.
    fs::copy_file(old, entry(), fs::copy_options::overwrite_existing);
    // The name matches the new bytes here, so the refusal shows that a cooked file is checked
    // against its source by more than its name.
    EXPECT_FALSE(DocumentCache::standard().load(readAll(file_), {}).has_value());
    EXPECT_NE(read().find("Chair"), std::string::npos) << "and is written anew";
    EXPECT_TRUE(DocumentCache::standard().load(readAll(file_), {}).has_value());
}

TEST_F(DocumentCacheTest, ADamagedCookedFormIsIgnoredAndWrittenAnew) {
    (void)read();
    const std::string good = readAll(entry());
    const std::string expected = parsed();
    // Every single byte flipped, the file cut at every length, and garbage of its size.
    std::vector<std::string> damaged;
    // XOR with a nonzero value changes any byte, 0x00 to 0x5a for instance, so no round leaves the
    // file intact.
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        bad[i] = static_cast<char>(bad[i] ^ 0x5a);
        damaged.push_back(bad);
    }
    // Runs from the empty file up to one byte short of the whole.
    for (std::size_t n = 0; n < good.size(); ++n) damaged.push_back(good.substr(0, n));
    damaged.push_back(std::string(good.size(), '\xff'));
    damaged.push_back(good + "x");
    // Bodies that pass the checksum but say impossible things: a node count past the
    // body, nesting past the depth told, lengths past the end, unknown kinds, trailing bytes.
    auto withBody = [&](std::string body) {
        // Keeps the first 32 bytes of the good file, then adds the new body's size and its XXH3
        // hash, each as eight bytes with the lowest first; a size of 5 is written as 05 and seven
        // zero bytes. With both matching, a bad body gets past the checksum and has to be caught
        // while it is decoded.
        std::string file = good.substr(0, 8 + 3 * 8);
        for (std::uint64_t v : {std::uint64_t(body.size()), std::uint64_t(XXH3_64bits(body.data(), body.size()))})
            for (int i = 0; i < 8; ++i) file.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        return file + body;
    };
    // The header is 8 + 5 * 8 = 48 bytes: the 32 that are kept plus the size and the hash. The
    // body after it opens with 16 bytes of counts, and the nodes follow.
    const std::string goodBody = good.substr(8 + 5 * 8);
    const std::string counts = goodBody.substr(0, 16), nodes = goodBody.substr(16);
    damaged.push_back(withBody(""));
    damaged.push_back(withBody("short"));
    // Only the counts are impossible here; the nodes after them are the good ones.
    damaged.push_back(withBody(std::string(16, '\xff') + nodes));
    for (const std::string& body :
         {std::string(), std::string("\x02\x01\x01\xff\xff\xff\xff\x0f", 8), std::string(200, '\x02'),
          std::string("\x01\x01\x01\xff\x7f", 5), std::string("\x07\x01\x01", 3), std::string(600, '\x80'),
          nodes + "\x00\x00\x00", nodes.substr(0, nodes.size() / 2)})
        damaged.push_back(withBody(counts + body));
    // Comparing the rewritten file with the good one byte for byte also requires cooking to be
    // repeatable: the same document has to give the same bytes each time.
    for (const std::string& bad : damaged) {
        writeAll(entry(), bad);
        ASSERT_EQ(read(), expected) << "damage of " << bad.size() << " bytes changed the result";
        ASSERT_EQ(readAll(entry()), good) << "the damaged form is replaced";
    }
}

TEST_F(DocumentCacheTest, ACookedFormBeyondTheReadersLimitsGivesTheReadersOwnError) {
    (void)read();
    DocumentLimits small;
    small.maxNodes = 5;
    // The expected text comes from the parser itself under the same limits, so the cache cannot
    // answer with wording of its own.
    EXPECT_EQ(read(small), [&] {
        ContentError error;
        (void)DocumentReader::parse(readAll(file_), "room.yaml", error, small);
        return "error: " + error.toString();
    }());
    EXPECT_NE(read(small).find("too many nodes"), std::string::npos);
    DocumentLimits shallow;
    shallow.maxDepth = 2;
    EXPECT_NE(read(shallow).find("nested too deep"), std::string::npos);
}

TEST_F(DocumentCacheTest, AFileWithAnErrorIsNotCookedAndReportsItsPlaceEveryTime) {
    // The list opened on the last line is never closed.
    writeAll(file_, "name: Room\nobjects:\n  - name: Lamp\n  - name: [\n");
    const std::string first = read();
    // A match at position 0 means the message starts with the file's name and goes on to the
    // place.
    EXPECT_EQ(first.rfind("error: room.yaml:", 0), 0u) << first;
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_EQ(read(), first);
}

TEST_F(DocumentCacheTest, AFolderThatCannotBeWrittenLeavesReadsAsTheyAre) {
    if (geteuid() == 0) {
        // Root writes through permissions: a plain file where the folder should be.
        writeAll(dir_ / "cache", "not a folder");
    } else {
        fs::create_directories(dir_ / "cache" / "documents");
        // The folder can still be listed and entered, but no file can be made in it.
        fs::permissions(dir_ / "cache" / "documents", fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_EQ(read(), parsed());
    EXPECT_EQ(read(), parsed());
    // A failed store is told by its return value, not by an exception.
    EXPECT_FALSE(DocumentCache::standard().store(readAll(file_), Node{}));
}

TEST_F(DocumentCacheTest, ThePrebuiltFolderServesWhatTheCacheFolderLacksAndIsNeverWritten) {
    // Cook the file into a folder of its own, then make that the prebuilt one.
    DocumentCache::standard().setFolder(dir_ / "built");
    (void)read();
    // Taken while the cache still points at this folder; after the switch below, entry() names a
    // path in the other one.
    const fs::path built = entry();
    const std::string good = readAll(built);
    DocumentCache::standard().setFolder(dir_ / "cache");
    DocumentCache::standard().setPrebuiltFolder(dir_ / "built");
    auto cooked = DocumentCache::standard().load(readAll(file_), {});
    ASSERT_TRUE(cooked.has_value()) << "the cache folder is empty, the prebuilt one has it";
    EXPECT_EQ(dump(*cooked), parsed());
    EXPECT_EQ(read(), parsed());
    EXPECT_FALSE(fs::exists(entry())) << "a read served by the prebuilt folder writes nothing";

    // Damaged there, it is passed over: parsed, and kept in the cache folder only.
    writeAll(built, good.substr(0, good.size() - 1) + "x");
    EXPECT_EQ(read(), parsed());
    EXPECT_TRUE(fs::exists(entry()));
    EXPECT_NE(readAll(built), good) << "the prebuilt folder is never written";
}

TEST_F(DocumentCacheTest, AReadThatKeepsRepeatedKeysIsCookedOnlyWhenTheDocumentHasNone) {
    DocumentLimits keep;
    // A tree kept this way may hold a key twice. Served to a strict read, it would hide the error
    // that read has to report.
    keep.keepRepeatedKeys = true;
    EXPECT_EQ(read(keep), parsed());
    EXPECT_TRUE(fs::exists(entry())) << "without repeated keys both reads give the same tree";

    writeAll(file_, kRoom + "  - name: Chair\n    name: Stool\n");
    EXPECT_NE(read(keep).find("Stool"), std::string::npos);
    EXPECT_FALSE(fs::exists(entry())) << "a tree with a repeated key is never kept";
    EXPECT_EQ(read(), "error: room.yaml:11:5: duplicate key 'name'") << "so a strict read still reports it";
}

TEST(DocumentCache, WithoutAFolderItKeepsNothing) {
    // With no folder there is no path to give, so the entry name is empty and both storing and
    // loading decline.
    DocumentCache off;
    EXPECT_TRUE(off.entryFor("a: 1").empty());
    EXPECT_FALSE(off.store("a: 1", Node{}));
    EXPECT_FALSE(off.load("a: 1", {}).has_value());
}

TEST(DocumentCache, KeepsAtMostItsLimitOfCookedFiles) {
    std::string pattern = (fs::temp_directory_path() / "nh-cache-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    DocumentCache cache(pattern);
    Node root;
    // Stores one more than the limit, each text different and so with its own entry, which forces
    // at least one removal.
    for (std::size_t i = 0; i <= DocumentCache::kMaxEntries; ++i)
        ASSERT_TRUE(cache.store("n: " + std::to_string(i), root));
    std::size_t kept = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(fs::path(pattern) / "documents")) ++kept;
    EXPECT_LE(kept, DocumentCache::kMaxEntries);
    // Trimming may drop many entries at once, but no more than about half, and the newest must not
    // be among them.
    EXPECT_GE(kept, DocumentCache::kMaxEntries / 2);
    EXPECT_TRUE(cache.load("n: " + std::to_string(DocumentCache::kMaxEntries), {}).has_value()) << "the newest stays";
    fs::remove_all(pattern);
}

}  // namespace
