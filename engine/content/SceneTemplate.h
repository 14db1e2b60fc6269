#pragma once
// A template defined in a scene file's `templates:` map. Each instantiation
// builds a fresh copy from the file's description; references inside the
// template that start with the template's name point into the new copy, other
// references are looked up among the loaded scenes.
#include "engine/content/SceneDocument.h"
#include "engine/core/ObjectTemplate.h"

#include <memory>
#include <string>

namespace nh::content {

class Registry;

class SceneTemplate : public ObjectTemplate {
public:
    SceneTemplate(std::shared_ptr<const SceneDocument> doc, std::string name, const Registry& registry);

    const std::string& name() const override { return name_; }
    // The copy, created under `parent` (or at the root of the active scene); nullptr
    // after errors, which are logged.
    SceneObject* instantiate(World& world, SceneObject* parent) const override;

    const std::shared_ptr<const SceneDocument>& document() const { return doc_; }

private:
    std::shared_ptr<const SceneDocument> doc_;
    std::string name_;
    const Registry* registry_;
};

}  // namespace nh::content
