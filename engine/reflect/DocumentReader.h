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
};

class DocumentReader {
public:
    // The document's root, or nullopt with the error (file:line:col) in `error`.
    static std::optional<Node> parse(std::string_view text, const std::string& source, ContentError& error,
                                     const DocumentLimits& limits = {});
    static std::optional<Node> read(const std::filesystem::path& file, const std::string& source, ContentError& error,
                                    const DocumentLimits& limits = {});
    // parse() for the bytes of a file: served from and kept in the standard document cache.
    static std::optional<Node> parseFileBytes(std::string_view text, const std::string& source, ContentError& error,
                                              const DocumentLimits& limits = {});
};

}  // namespace nh::content
