#pragma once
// Reads one YAML document into a Node tree with its limits checked: the file size
// before it is read, and the nesting depth and the number of nodes (counting every
// alias expansion) while the tree is built, so a small file cannot expand into a
// huge tree. Only the first document of a file is read. Files are read through the
// document cache (DocumentCache): bytes read before give their kept tree, unparsed.
#include "engine/reflect/ContentError.h"
#include "engine/reflect/Node.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nh::content {

struct DocumentLimits {
    std::size_t maxBytes = 4u << 20;  // 4 MiB
    int maxDepth = 64;
    std::size_t maxNodes = 200000;
    // A key given twice in one map is an error unless kept, for a caller that
    // reports it in its own words (and goes on).
    bool keepRepeatedKeys = false;
};

// What stopped a read, for a caller that words its own errors.
// TooDeep is the depth limit above; TooDeepToParse the parser's own guard against
// nesting that would exhaust its stack.
enum class DocumentFault { None, Unreadable, TooLarge, NotYaml, TooDeepToParse, TooDeep, TooManyNodes, BadKey, RepeatedKey };

class DocumentReader {
public:
    // The document's root, or nullopt with the error (file:line:col) in `error`
    // and, when asked for, its kind in `fault`.
    static std::optional<Node> parse(std::string_view text, const std::string& source, ContentError& error,
                                     const DocumentLimits& limits = {}, DocumentFault* fault = nullptr);
    static std::optional<Node> read(const std::filesystem::path& file, const std::string& source, ContentError& error,
                                    const DocumentLimits& limits = {}, DocumentFault* fault = nullptr);
    // The text of a NotYaml error after its "not valid YAML: " (the parser's own words).
    static std::string_view parserReason(const ContentError& error);
    // parse() for the bytes of a file: served from and kept in the standard document cache
    // (a read that keeps repeated keys is served from it but never kept in it).
    static std::optional<Node> parseFileBytes(std::string_view text, const std::string& source, ContentError& error,
                                              const DocumentLimits& limits = {}, DocumentFault* fault = nullptr);
};

}  // namespace nh::content
