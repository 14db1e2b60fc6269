#pragma once
// Something that can make a new copy of an object tree: a template defined in a
// scene file, or one built in code. References inside the copy point into the copy.
#include <memory>
#include <string>

namespace nh {

class World;
class SceneObject;

class ObjectTemplate {
public:
    virtual ~ObjectTemplate() = default;
    virtual const std::string& name() const = 0;
    // Creates the copy under `parent` (or at the scene root), active as the template says.
    virtual SceneObject* instantiate(World& world, SceneObject* parent) const = 0;
};

using ObjectTemplatePtr = std::shared_ptr<const ObjectTemplate>;

}  // namespace nh
