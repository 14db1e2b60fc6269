#pragma once
// Values named by text, as scenarios name them:
//
//   House/Hall/Door#Door.isOpen       a field of a component (records: "#FirstPersonController.look.speed")
//   House/Hall/Door#Door.enabled      whether the component is enabled
//   Player#AudioSource[1].volume      the second component of a type on the object (from 0;
//                                     Type alone is Type[0]); reading, writing and calling alike
//   Player.position                   an object's active, activeInHierarchy, position, localPosition,
//                                     rotation (Euler degrees), scale, layer, tag or name
//   static:GameController.playerState a registered static value
//   $time $realtime $frame $scene $timeScale
//
// Object paths are looked up among the loaded scenes ("Scene:Root/Child" names the scene).
#include "engine/core/Value.h"
#include "engine/reflect/Node.h"

#include <optional>
#include <string>
#include <string_view>

namespace nh {
class Component;
class World;
class SceneObject;
}  // namespace nh

namespace nh::content {

class Registry;

class ValuePath {
public:
    // The value, or nullopt (with the reason) when the path resolves to nothing.
    static std::optional<Value> read(World& world, const Registry& registry, std::string_view path,
                                     std::string* error = nullptr);
    // Sets the value from a document node, read the way a scene file's field is.
    static bool write(World& world, const Registry& registry, std::string_view path, const Node& value,
                      std::string& error);
    // Calls "Path#Component.Operation" with the argument node (null for none); with
    // `result`, keeps the operation's result there (an error when it returns none).
    static bool call(World& world, const Registry& registry, std::string_view target, const Node& arg,
                     std::string& error, Value* result = nullptr);
    // The component "Path#Type" or "Path#Type[N]", or nullptr with the reason.
    static Component* component(World& world, const Registry& registry, std::string_view path, std::string& error);
    // The object of a path, or nullptr.
    static SceneObject* object(World& world, std::string_view path);
};

}  // namespace nh::content
