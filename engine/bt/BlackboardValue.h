#pragma once
// The kinds of value a blackboard variable can hold.
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace nh {
class SceneObject;
}

namespace nh::bt {

using ObjectRef = Ref<SceneObject>;

// The order matches the alternatives of Value.
enum class VarType { Object, Float, Bool, Vector3, Int, String };

using Value = std::variant<ObjectRef, float, bool, glm::vec3, int, std::string>;

// "object", "float", "bool", "vector3", "int", "string": the names tree assets use.
const char* typeName(VarType type);
std::optional<VarType> typeFromName(std::string_view name);

inline VarType typeOf(const Value& v) { return static_cast<VarType>(v.index()); }
Value defaultValue(VarType type);

template <typename T>
constexpr VarType varTypeOf() {
    if constexpr (std::is_same_v<T, ObjectRef>) return VarType::Object;
    else if constexpr (std::is_same_v<T, float>) return VarType::Float;
    else if constexpr (std::is_same_v<T, bool>) return VarType::Bool;
    else if constexpr (std::is_same_v<T, glm::vec3>) return VarType::Vector3;
    else if constexpr (std::is_same_v<T, int>) return VarType::Int;
    else {
        static_assert(std::is_same_v<T, std::string>, "blackboard values are object, float, bool, vec3, int or string");
        return VarType::String;
    }
}

}  // namespace nh::bt
