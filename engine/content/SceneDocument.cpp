/*
 * Turns scene text or a scene file into a shared document whose top level has been checked.
 * Reading a file and parsing text both end in one layout step, which takes the parsed tree or the
 * parse error, records the templates and yields null after any fault. File reads load the bytes
 * each time, then consult a cache shared by the whole process and skip the parse when bytes and
 * limits match an earlier good read. Several callers can so hold the same document, which must not
 * change once handed out.
 */
#include "engine/content/SceneDocument.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

namespace nh::content {

namespace {

// The tree is moved into the document before any template is recorded, because the template
// pointers refer to nodes inside doc->root and must stay valid as long as the document lives.
std::shared_ptr<const SceneDocument> layout(std::optional<Node> root, const ContentError& readError,
                                            const std::string& source, ContentErrors& errors) {
    if (!root) {
        errors.push_back(readError);
        return nullptr;
    }
    auto doc = std::make_shared<SceneDocument>();
    doc->source = source;
    doc->root = std::move(*root);
    const Node& r = doc->root;
    if (r.isNull()) return doc;  // an empty scene
    if (!r.isMap()) {
        errors.push_back({source, r.line, r.column, "a scene file is a map with 'name', 'templates' and 'objects'"});
        return nullptr;
    }
    // A fault clears ok but the loop goes on, so one pass reports the faults of several keys
    // together.
    bool ok = true;
    for (auto& [key, value] : r.map) {
        if (key == "name") {
            if (!value.isScalar()) {
                errors.push_back({source, value.line, value.column, "the scene's name is text"});
                ok = false;
            } else {
                doc->name = value.scalar;
            }
        } else if (key == "templates") {
            if (value.isNull()) continue;
            if (!value.isMap()) {
                errors.push_back({source, value.line, value.column, "'templates' is a map of template names to objects"});
                ok = false;
                continue;
            }
            for (auto& [tname, tnode] : value.map) {
                if (tname.empty() || tname.find('/') != std::string::npos || tname.find('#') != std::string::npos) {
                    errors.push_back({source, tnode.line, tnode.column,
                                      "template name '" + tname + "' must be a plain name without '/' or '#'"});
                    ok = false;
                    continue;
                }
                doc->templates[tname] = &tnode;
            }
        } else if (key == "objects") {
            if (!value.isNull() && !value.isList()) {
                errors.push_back({source, value.line, value.column, "'objects' is a list of objects"});
                ok = false;
            }
        } else {
            errors.push_back({source, value.line, value.column,
                              "unknown key '" + key + "' at the top of a scene file (name, templates, objects)"});
            ok = false;
        }
    }
    return ok ? doc : nullptr;
}

}  // namespace

namespace {

// Scene files read before, with their bytes: a file read again with the same bytes
// (compared whole, at every read) gives the document made the first time, so a
// scene loaded again skips the parse. Only documents without errors are kept.
struct ReadDocument {
    std::string bytes;
    DocumentLimits limits;
    std::shared_ptr<const SceneDocument> doc;
};
// Held for the lookup and the store, not during the parse. Two threads may therefore parse the
// same file at once; the later store replaces the earlier, and each caller keeps its own document
// alive through its shared pointer.
std::mutex readMutex;
// The key pairs the path with the source name, since a document carries the name its errors use:
// one file read under two names gets two entries.
std::map<std::pair<std::string, std::string>, ReadDocument> readDocuments;

// A file accepted under large limits might be refused under smaller ones, so equal bytes alone are
// not a match.
bool sameLimits(const DocumentLimits& a, const DocumentLimits& b) {
    return a.maxBytes == b.maxBytes && a.maxDepth == b.maxDepth && a.maxNodes == b.maxNodes;
}

}  // namespace

std::shared_ptr<const SceneDocument> SceneDocument::read(const std::filesystem::path& file, const std::string& source,
                                                         ContentErrors& errors, const DocumentLimits& limits) {
    std::string bytes;
    std::error_code ec;
    const bool readable = std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) <= limits.maxBytes;
    if (std::ifstream in(file, std::ios::binary); readable && in) {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.bad()) {
            const std::pair<std::string, std::string> key{file.string(), source};
            {
                std::lock_guard lock(readMutex);
                auto it = readDocuments.find(key);
                if (it != readDocuments.end() && it->second.bytes == bytes && sameLimits(it->second.limits, limits))
                    return it->second.doc;
            }
            // The caller's list may already hold errors, so growth is tested instead of emptiness.
            const std::size_t before = errors.size();
            ContentError err;
            // layout takes err by reference and its body runs after the parse has filled it,
            // whatever order the arguments are evaluated in.
            auto doc = layout(DocumentReader::parseFileBytes(bytes, source, err, limits), err, source, errors);
            if (doc && errors.size() == before) {
                std::lock_guard lock(readMutex);
                readDocuments[key] = {std::move(bytes), limits, doc};
            }
            return doc;
        }
    }
    // What cannot be read this way is left to the reader, which names the fault.
    ContentError err;
    auto root = DocumentReader::read(file, source, err, limits);
    return layout(std::move(root), err, source, errors);
}

std::shared_ptr<const SceneDocument> SceneDocument::parse(std::string_view text, const std::string& source,
                                                          ContentErrors& errors, const DocumentLimits& limits) {
    ContentError err;
    auto root = DocumentReader::parse(text, source, err, limits);
    return layout(std::move(root), err, source, errors);
}

}  // namespace nh::content
