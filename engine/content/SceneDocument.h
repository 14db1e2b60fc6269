#pragma once
// A scene file read into memory: its node tree, where it came from and its
// templates by name. Shared by the scene being built and every template made
// from it (templates stay usable after the load, for instantiation by code).
#include "engine/reflect/ContentError.h"
#include "engine/reflect/DocumentReader.h"
#include "engine/reflect/Node.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace nh::content {

struct SceneDocument {
    std::string source;   // the file as errors name it (a content path where there is one)
    std::string name;     // the scene's `name:` (empty when not given)
    Node root;
    std::map<std::string, const Node*> templates;  // into `root`

    // Reads and checks the top-level layout (name, templates, objects). Errors
    // are appended; nullptr when the file cannot be used at all. A file read again
    // with the same bytes gives the same document (the parse is skipped).
    static std::shared_ptr<const SceneDocument> read(const std::filesystem::path& file, const std::string& source,
                                                     ContentErrors& errors, const DocumentLimits& limits = {});
    static std::shared_ptr<const SceneDocument> parse(std::string_view text, const std::string& source,
                                                      ContentErrors& errors, const DocumentLimits& limits = {});
    const Node* objects() const { return root.get("objects"); }
};

}  // namespace nh::content
