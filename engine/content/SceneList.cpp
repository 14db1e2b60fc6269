/*
 * Reads the scene list from a file or from text and answers lookups by name or position. Both ways
 * of reading share one check that gathers the faults it meets and gives a list only when it added
 * none. Entries stay in the order they were first added, and that order is the build index.
 */
#include "engine/content/SceneList.h"

#include "engine/reflect/DocumentReader.h"
#include "engine/reflect/Registry.h"

namespace nh::content {

namespace {

std::optional<SceneList> fromNode(const std::optional<Node>& root, const ContentError& readError,
                                  const std::string& source, const Registry& registry, ContentErrors& errors) {
    if (!root) {
        errors.push_back(readError);
        return std::nullopt;
    }
    const std::size_t before = errors.size();
    auto fail = [&](const Node& n, std::string msg) { errors.push_back({source, n.line, n.column, std::move(msg)}); };
    SceneList list;
    if (!root->isMap()) {
        fail(*root, "the scene list is a map with 'first' and 'scenes'");
        return std::nullopt;
    }
    // Only remembered here and checked after the loop, because 'first' may stand above 'scenes' in
    // the file, when the list is still empty.
    const Node* first = nullptr;
    for (auto& [key, v] : root->map) {
        if (key == "first") {
            if (!v.isScalar() || v.scalar.empty())
                fail(v, "'first' names a scene of the list");
            else
                first = &v;
        } else if (key == "scenes") {
            if (!v.isMap()) {
                fail(v, "'scenes' is a map of scene names to scene files");
                continue;
            }
            for (auto& [name, file] : v.map) {
                if (name.empty() || name.find(':') != std::string::npos) {
                    fail(file, "scene name '" + name + "' must be plain text without ':'");
                    continue;
                }
                if (!file.isScalar() || file.scalar.empty()) {
                    fail(file, "scene '" + name + "' needs a file (a content path)");
                    continue;
                }
                std::string err;
                // The resolved path is used only as a check. The list stores the content path as
                // written, and the loader resolves it again when the scene is loaded.
                if (!registry.resolveContentPath(file.scalar, err)) {
                    fail(file, "scene '" + name + "': " + err);
                    continue;
                }
                list.add(name, file.scalar);
            }
        } else {
            fail(v, "unknown key '" + key + "' in the scene list (first, scenes)");
        }
    }
    if (first) {
        if (!list.find(first->scalar))
            fail(*first, "first scene '" + first->scalar + "' is not in the list");
        else
            list.setFirst(first->scalar);
    }
    // Counted against the start because the caller may pass in earlier errors. One bad entry
    // rejects the whole list, even though the good ones were added.
    if (errors.size() != before) return std::nullopt;
    return list;
}

}  // namespace

std::optional<SceneList> SceneList::load(const std::filesystem::path& file, const std::string& source,
                                         const Registry& registry, ContentErrors& errors) {
    ContentError err;
    auto root = DocumentReader::read(file, source, err);
    return fromNode(root, err, source, registry, errors);
}

std::optional<SceneList> SceneList::parse(std::string_view text, const std::string& source, const Registry& registry,
                                          ContentErrors& errors) {
    ContentError err;
    auto root = DocumentReader::parse(text, source, err);
    return fromNode(root, err, source, registry, errors);
}

// A repeated name replaces the file but keeps its position: adding A with a.yaml, B with b.yaml,
// then A with c.yaml leaves A at index 0 with c.yaml and B at 1. The first name added also becomes
// the opening scene until setFirst overrides it.
void SceneList::add(std::string name, std::string file) {
    if (first_.empty()) first_ = name;
    for (auto& e : scenes_)
        if (e.name == name) {
            e.file = std::move(file);
            return;
        }
    scenes_.push_back({std::move(name), std::move(file)});
}

// The result points into the vector, so adding a new name can invalidate it.
const SceneList::Entry* SceneList::find(std::string_view name) const {
    for (auto& e : scenes_)
        if (e.name == name) return &e;
    return nullptr;
}

int SceneList::buildIndex(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return int(i);
    return -1;
}

}  // namespace nh::content
