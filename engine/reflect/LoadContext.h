#pragma once
// What a field reader may ask of the loader that is reading it: report an error
// at a place, resolve a scene reference once every object exists, load an asset
// by content path, find a template. The scene loader, the asset-file loader and
// scenario `set` steps each provide one.
#include "engine/core/ObjectTemplate.h"
#include "engine/reflect/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace nh {
class SceneObject;
}

namespace nh::content {

class Registry;

class LoadContext {
public:
    virtual ~LoadContext() = default;

    virtual const Registry& registry() const = 0;

    // An error at `at`; the context adds the file, line, column, object, component and field.
    virtual void error(const Node& at, std::string message) = 0;

    // Resolves an object path ("House/Hall/Door", or "House/Hall/Door#Door" naming a
    // component type) once every object of the document exists. `apply` receives the
    // object and the component type name after '#' (empty when none was given) and
    // returns an error text, or an empty string when it could use the object.
    using Apply = std::function<std::string(SceneObject& object, const std::string& component)>;
    virtual void resolveReference(const Node& at, const std::string& path, Apply apply) = 0;

    // An asset of `type` by content path ("audio/door_open.wav"), or nullptr after an error.
    // Default: through the registry, reporting a failure at `at`.
    virtual std::shared_ptr<const void> loadAsset(const Node& at, std::type_index type, const std::string& path);

    // Field readers say where they are (a field name, a list index) for error messages.
    virtual void pushPath(const std::string& part) {}
    virtual void popPath() {}

    // A template by name (one defined in the same file), or nullptr after an error.
    virtual ObjectTemplatePtr findTemplate(const Node& at, const std::string& name) = 0;
};

}  // namespace nh::content
