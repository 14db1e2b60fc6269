// YAML text to a Node tree. The parser itself guards its recursion (it throws
// past a fixed depth); this reader adds the content limits on top.
#include "engine/reflect/DocumentReader.h"

#include "engine/reflect/DocumentCache.h"

#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 reports a dangling pointer inside yaml-cpp's inlined node code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#include <yaml-cpp/yaml.h>
#pragma GCC diagnostic pop
#else
#include <yaml-cpp/yaml.h>
#endif
#include <yaml-cpp/depthguard.h>

#include <fstream>
#include <unordered_set>
#include <sstream>
#include <system_error>

namespace nh::content {

namespace {

// parse() opens its YAML errors with this text and parserReason() strips it again, so both depend
// on the same wording.
constexpr std::string_view kNotYaml = "not valid YAML";

// Thrown from any depth of the conversion to abandon it in one step; parse() catches it and copies
// it into the caller's error and fault. The line and column are already 1-based here.
struct Limit {
    int line, column;
    std::string message;
    DocumentFault fault;
};

// Copies the parser's tree into Nodes. One Converter serves one document, because `nodes` is a
// running total over the whole recursion; an aliased subtree is walked, and counted, again at each
// place it is used.
struct Converter {
    const DocumentLimits& limits;
    std::size_t nodes = 0;

    void convert(const YAML::Node& y, Node& out, int depth) {
        const YAML::Mark m = y.Mark();
        out.line = m.line >= 0 ? m.line + 1 : 0;
        out.column = m.column >= 0 ? m.column + 1 : 0;
        if (++nodes > limits.maxNodes)
            throw Limit{out.line, out.column,
                        "too many nodes (more than " + std::to_string(limits.maxNodes) + ", counting alias expansions)",
                        DocumentFault::TooManyNodes};
        // The root is at depth 0, so with a limit of 64 a node at depth 64 still passes and one at
        // depth 65 throws.
        if (depth > limits.maxDepth)
            throw Limit{out.line, out.column, "nested too deep (more than " + std::to_string(limits.maxDepth) + " levels)",
                        DocumentFault::TooDeep};
        switch (y.Type()) {
            case YAML::NodeType::Undefined:
            case YAML::NodeType::Null: out.kind = Node::Kind::Null; break;
            case YAML::NodeType::Scalar:
                out.kind = Node::Kind::Scalar;
                out.scalar = y.Scalar();
                out.quoted = y.Tag() == "!";  // quoted scalars carry the non-specific tag "!"
                break;
            case YAML::NodeType::Sequence:
                out.kind = Node::Kind::List;
                // Counted before the storage is made: an alias-expanded list may be huge.
                if (nodes + y.size() > limits.maxNodes)
                    throw Limit{out.line, out.column,
                                "too many nodes (more than " + std::to_string(limits.maxNodes) +
                                    ", counting alias expansions)",
                                DocumentFault::TooManyNodes};
                // The test above only looks ahead; each item adds itself to `nodes` when it is
                // converted. The list gets its full size at once, so no item moves while the
                // recursion fills it.
                out.items.resize(y.size());
                {
                    std::size_t i = 0;
                    for (auto it = y.begin(); it != y.end() && i < out.items.size(); ++it, ++i)
                        convert(*it, out.items[i], depth + 1);
                }
                break;
            case YAML::NodeType::Map: {
                out.kind = Node::Kind::Map;
                // An entry costs two nodes, its key and its value: a map that is itself node 1 and
                // has 3 entries needs 1 + 2 * 3 = 7, and is refused here if the limit is 6.
                if (nodes + 2 * y.size() > limits.maxNodes)
                    throw Limit{out.line, out.column,
                                "too many nodes (more than " + std::to_string(limits.maxNodes) +
                                    ", counting alias expansions)",
                                DocumentFault::TooManyNodes};
                out.map.reserve(y.size());
                std::unordered_set<std::string> keys;
                for (auto it = y.begin(); it != y.end(); ++it) {
                    const YAML::Node k = it->first;  // a copy: `it->` yields a temporary
                    // A list, a map or a null used as a key is refused here, since MapEntry holds
                    // a key only as text.
                    if (!k.IsScalar()) {
                        const YAML::Mark km = k.Mark();
                        throw Limit{km.line + 1, km.column + 1, "a map key must be plain text", DocumentFault::BadKey};
                    }
                    // The key is counted here and the value by its own convert() call, which
                    // together make the two nodes per entry foreseen above.
                    ++nodes;
                    const YAML::Mark km = k.Mark();
                    if (!limits.keepRepeatedKeys && keys.count(k.Scalar()))
                        throw Limit{km.line + 1, km.column + 1, "duplicate key '" + k.Scalar() + "'",
                                    DocumentFault::RepeatedKey};
                    // When repeated keys are kept, each of them gets its own entry in file order,
                    // and Node::get() finds the first.
                    out.map.push_back(MapEntry{k.Scalar(), Node{}});
                    keys.insert(k.Scalar());
                    // This reference holds through the recursion, which adds only to the value's
                    // own children; the next push_back comes after its last use.
                    Node& value = out.map.back().second;
                    convert(it->second, value, depth + 1);
                    // convert() sees only the value, so the key's place is filled in here; the
                    // root and list items keep 0.
                    value.keyLine = km.line >= 0 ? km.line + 1 : 0;
                    value.keyColumn = km.column >= 0 ? km.column + 1 : 0;
                }
                break;
            }
        }
    }
};

}  // namespace

// Gives a view into error.message, so the error must outlive it. "not valid YAML: bad indent"
// gives "bad indent", the bare prefix gives an empty view, and a message without the prefix comes
// back whole.
std::string_view DocumentReader::parserReason(const ContentError& error) {
    std::string_view m = error.message;
    if (m.rfind(kNotYaml, 0) != 0) return m;
    m.remove_prefix(kNotYaml.size());
    if (m.rfind(": ", 0) == 0) m.remove_prefix(2);
    return m;
}

std::optional<Node> DocumentReader::parse(std::string_view text, const std::string& source, ContentError& error,
                                          const DocumentLimits& limits, DocumentFault* fault) {
    error = ContentError{source, 0, 0, {}};
    // Stands in when the caller passes no fault, so the code below can set `kind` without testing
    // for null.
    DocumentFault unused;
    DocumentFault& kind = fault ? *fault : unused;
    kind = DocumentFault::None;
    if (text.size() > limits.maxBytes) {
        error.message = "file too large (" + std::to_string(text.size()) + " bytes, at most " +
                        std::to_string(limits.maxBytes) + ")";
        kind = DocumentFault::TooLarge;
        return std::nullopt;
    }
    YAML::Node doc;
    try {
        // Empty text is no error: it loads as a null node and gives a root of kind Null.
        doc = YAML::Load(std::string(text));
    } catch (const YAML::Exception& e) {
        error.line = e.mark.line >= 0 ? e.mark.line + 1 : 0;
        error.column = e.mark.column >= 0 ? e.mark.column + 1 : 0;
        error.message = e.msg.empty() ? std::string(kNotYaml) : std::string(kNotYaml) + ": " + e.msg;
        // The parser guards its own recursion.
        kind = dynamic_cast<const YAML::DeepRecursion*>(&e) ? DocumentFault::TooDeepToParse : DocumentFault::NotYaml;
        return std::nullopt;
    } catch (const std::exception& e) {
        // Such an exception carries no mark, so line and column stay 0, meaning unknown.
        error.message = std::string(kNotYaml) + ": " + e.what();
        kind = DocumentFault::NotYaml;
        return std::nullopt;
    }
    Node root;
    Converter conv{limits};
    try {
        conv.convert(doc, root, 0);
    } catch (const Limit& l) {
        error.line = l.line;
        error.column = l.column;
        error.message = l.message;
        kind = l.fault;
        return std::nullopt;
    } catch (const YAML::Exception& e) {
        error.line = e.mark.line >= 0 ? e.mark.line + 1 : 0;
        error.column = e.mark.column >= 0 ? e.mark.column + 1 : 0;
        error.message = std::string(kNotYaml) + ": " + e.msg;
        kind = DocumentFault::NotYaml;
        return std::nullopt;
    }
    return root;
}

std::optional<Node> DocumentReader::read(const std::filesystem::path& file, const std::string& source,
                                         ContentError& error, const DocumentLimits& limits, DocumentFault* fault) {
    error = ContentError{source, 0, 0, {}};
    DocumentFault unused;
    DocumentFault& kind = fault ? *fault : unused;
    // Set ahead of the file checks, so that the early returns below need only a message; an
    // oversized file replaces it with TooLarge.
    kind = DocumentFault::Unreadable;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error.message = "no such file";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error.message = "cannot read the file: " + ec.message();
        return std::nullopt;
    }
    // Tested before the buffer is made, so an oversized file costs no memory.
    if (size > limits.maxBytes) {
        error.message = "file too large (" + std::to_string(size) + " bytes, at most " +
                        std::to_string(limits.maxBytes) + ")";
        kind = DocumentFault::TooLarge;
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error.message = "cannot open the file";
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // The file may have become shorter since its size was taken; without this cut the text would
    // end in zero bytes that were never in the file.
    text.resize(static_cast<std::size_t>(in.gcount()));
    // The Unreadable set above does not survive this call: both a cache hit and a parse write the
    // fault afresh.
    return parseFileBytes(text, source, error, limits, fault);
}

namespace {

// Whether any map of the tree has a key twice (possible only when they were kept).
bool hasRepeatedKey(const Node& n) {
    if (n.kind == Node::Kind::Map) {
        // The views point into the tree's own strings, which stay unchanged during the walk.
        std::unordered_set<std::string_view> keys;
        for (const auto& [key, value] : n.map)
            if (!keys.insert(key).second || hasRepeatedKey(value)) return true;
    }
    for (const Node& item : n.items)
        if (hasRepeatedKey(item)) return true;
    return false;
}

}  // namespace

// Tries the cache first and parses only on a miss, then offers the new tree to the cache. The
// outcome of storing is ignored, so a failed write does not affect the read.
std::optional<Node> DocumentReader::parseFileBytes(std::string_view text, const std::string& source,
                                                   ContentError& error, const DocumentLimits& limits,
                                                   DocumentFault* fault) {
    const DocumentCache& cache = DocumentCache::standard();
    // Text over the limit skips the cache and goes to parse(), which reports it as TooLarge.
    if (text.size() <= limits.maxBytes) {
        if (auto cooked = cache.load(text, limits)) {
            // A hit must leave the error and fault as a successful parse would, clearing whatever
            // the caller or read() had put there.
            error = ContentError{source, 0, 0, {}};
            if (fault) *fault = DocumentFault::None;
            return cooked;
        }
    }
    auto root = parse(text, source, error, limits, fault);
    // A document parsed with its repeated keys kept would be served to a strict read;
    // one without any reads the same either way (the behaviour trees) and is kept.
    if (root && (!limits.keepRepeatedKeys || !hasRepeatedKey(*root))) cache.store(text, *root);
    // A failed parse stores nothing, so a faulty file is parsed again, and its error given again,
    // at each read.
    return root;
}

}  // namespace nh::content
