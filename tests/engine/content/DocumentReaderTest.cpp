/*
 * Parses short YAML texts and checks the tree of nodes, the places kept for keys and values, and
 * the fault and message given when a text is refused. Parsing returns nothing on failure and fills
 * the error and the optional fault, so the tests look at both. Limits passed in decide what is
 * refused, and some texts are built to break one limit while staying inside the others.
 */
#include "engine/reflect/DocumentReader.h"

#include <gtest/gtest.h>

#include <string>

namespace nh::content {
namespace {

TEST(DocumentReader, KeepsRepeatedKeysOnlyWhenAskedAndGivesEveryMapValueThePlaceOfItsKey) {
    const std::string text = "a: 1\nb:\n  c: 2\na: 3\n";
    ContentError error;
    DocumentFault fault = DocumentFault::None;
    EXPECT_FALSE(DocumentReader::parse(text, "d.yaml", error, {}, &fault));
    EXPECT_EQ(fault, DocumentFault::RepeatedKey);
    EXPECT_EQ(error.toString(), "d.yaml:4:1: duplicate key 'a'");

    DocumentLimits keep;
    keep.keepRepeatedKeys = true;
    auto root = DocumentReader::parse(text, "d.yaml", error, keep, &fault);
    ASSERT_TRUE(root) << error.toString();
    EXPECT_EQ(fault, DocumentFault::None);
    // Entries keep the order of the text: a, b, then the second a at index 2.
    ASSERT_EQ(root->map.size(), 3u);
    EXPECT_EQ(root->map[2].first, "a");
    EXPECT_EQ(root->map[2].second.scalar, "3");
    const Node& b = root->map[1].second;
    EXPECT_EQ(std::pair(b.keyLine, b.keyColumn), std::pair(2, 1));
    EXPECT_EQ(std::pair(b.line, b.column), std::pair(3, 3));  // the value starts at its first key
    const Node& c = b.map[0].second;
    EXPECT_EQ(std::pair(c.keyLine, c.keyColumn), std::pair(3, 3));
    // In "  c: 2" the key stands at column 3 and its value at column 6, so the two places differ
    // even on one line.
    EXPECT_EQ(std::pair(c.line, c.column), std::pair(3, 6));
}

struct FaultCase {
    const char* what;
    std::string text;
    DocumentFault fault;
};

TEST(DocumentReader, NamesTheKindOfEveryFault) {
    // Low limits keep the texts short. The 5000 bracket pairs make 10000 bytes, under the 20000
    // allowed, so depth and not size refuses them. The alias text names a list of 8 numbers 8
    // times, which gives 64 nodes against a limit of 50.
    DocumentLimits limits;
    limits.maxBytes = 20000;
    limits.maxDepth = 8;
    limits.maxNodes = 50;
    const FaultCase cases[] = {
        {"too large", std::string(20001, ' '), DocumentFault::TooLarge},
        {"not YAML", "a: {b: 1\n", DocumentFault::NotYaml},
        {"deeper than the limit", "a: [[[[[[[[[1]]]]]]]]]\n", DocumentFault::TooDeep},
        {"deeper than the parser goes", std::string(5000, '[') + std::string(5000, ']'), DocumentFault::TooDeepToParse},
        {"aliases past the node limit", "a: &x [1, 2, 3, 4, 5, 6, 7, 8]\nb: [*x, *x, *x, *x, *x, *x, *x, *x]\n",
         DocumentFault::TooManyNodes},
        {"a key that is not text", "[1]: 2\n", DocumentFault::BadKey},
    };
    for (const FaultCase& c : cases) {
        ContentError error;
        DocumentFault fault = DocumentFault::None;
        EXPECT_FALSE(DocumentReader::parse(c.text, "d.yaml", error, limits, &fault)) << c.what;
        EXPECT_EQ(fault, c.fault) << c.what << ": " << error.toString();
    }
    ContentError error;
    DocumentFault fault = DocumentFault::None;
    EXPECT_FALSE(DocumentReader::read("no/such/file.yaml", "f.yaml", error, limits, &fault));
    EXPECT_EQ(fault, DocumentFault::Unreadable);
}

TEST(DocumentReader, GivesTheParsersOwnWordsOfAnError) {
    ContentError error;
    EXPECT_FALSE(DocumentReader::parse("a: {b: 1\n", "d.yaml", error));
    EXPECT_EQ(error.message, "not valid YAML: end of map flow not found");
    // parserReason gives the message without the leading "not valid YAML: ".
    EXPECT_EQ(DocumentReader::parserReason(error), "end of map flow not found");
}

}  // namespace
}  // namespace nh::content
