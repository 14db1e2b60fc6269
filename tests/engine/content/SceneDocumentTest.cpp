/*
 * Reads one temporary file several times and checks when SceneDocument::read hands back the same
 * document. That depends on both the bytes and the source name, and a file that has errors or is
 * gone is reported on each read.
 */
#include "engine/content/SceneDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using nh::content::ContentErrors;
using nh::content::SceneDocument;

TEST(SceneDocument, AFileReadAgainWithTheSameBytesGivesTheSameDocumentAndAChangedOneANewOne) {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char dir[] = "/tmp/nh-docs-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const fs::path file = fs::path(dir) / "room.yaml";
    // The unnamed stream closes at the end of the statement, so the bytes are on file before the
    // read.
    std::ofstream(file) << "name: Room\nobjects:\n  - name: Lamp\n";

    ContentErrors errors;
    auto first = SceneDocument::read(file, "room.yaml", errors);
    ASSERT_NE(first, nullptr);
    // Pointers are compared: the very same document must come back, not an equal one.
    EXPECT_EQ(SceneDocument::read(file, "room.yaml", errors), first);
    EXPECT_TRUE(errors.empty());

    std::ofstream(file) << "name: Room\nobjects:\n  - name: Lamp\n  - name: Chair\n";
    auto changed = SceneDocument::read(file, "room.yaml", errors);
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed->objects()->size(), 2u) << "the new bytes are read";
    EXPECT_NE(SceneDocument::read(file, "other.yaml", errors), changed) << "errors name their source";

    std::ofstream(file) << "name: Room\nobjects: 3\n";
    for (int i = 0; i < 2; ++i) {
        errors.clear();
        (void)SceneDocument::read(file, "room.yaml", errors);
        EXPECT_EQ(errors.size(), 1u) << "a file with errors is read and reported every time";
    }
    fs::remove_all(dir);
    errors.clear();
    EXPECT_EQ(SceneDocument::read(file, "room.yaml", errors), nullptr) << "a file gone is gone";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("no such file"), std::string::npos) << errors[0].message;
}

}  // namespace
