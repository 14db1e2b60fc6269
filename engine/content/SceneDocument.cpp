#include "engine/content/SceneDocument.h"

namespace nh::content {

namespace {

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

std::shared_ptr<const SceneDocument> SceneDocument::read(const std::filesystem::path& file, const std::string& source,
                                                         ContentErrors& errors, const DocumentLimits& limits) {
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
