/*
 * Finds the value's own type first, then lets the wanted type, or failing that its own, select the
 * one case that checks and converts. The Float and Int cases can turn one kind of number into the
 * other; the remaining cases copy a value that already has the right type. Failure is reported by
 * nullopt alone, so logging is left to the caller.
 */
#include "engine/bt/BlackboardConversion.h"

#include <cmath>
#include <limits>

namespace nh::bt {

namespace {

std::optional<VarType> naturalType(const nh::Value& v) {
    return std::visit(
        [](const auto& x) -> std::optional<VarType> {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>) return VarType::Bool;
            else if constexpr (std::is_same_v<T, std::int64_t>) return VarType::Int;
            else if constexpr (std::is_same_v<T, double>) return VarType::Float;
            else if constexpr (std::is_same_v<T, std::string>) return VarType::String;
            else if constexpr (std::is_same_v<T, glm::vec3>) return VarType::Vector3;
            else if constexpr (std::is_same_v<T, Ref<SceneObject>>) return VarType::Object;
            else return std::nullopt;
        },
        v.data);
}

}  // namespace

std::optional<Value> toBlackboardValue(const nh::Value& v, std::optional<VarType> wanted) {
    std::optional<VarType> natural = naturalType(v);
    // Null and lists stop here, whatever type is wanted.
    if (!natural) return std::nullopt;
    // With no wanted type, 2 stays an int; with Float wanted it becomes 2.0f.
    VarType type = wanted.value_or(*natural);
    switch (type) {
        case VarType::Object:
            if (auto* o = std::get_if<Ref<SceneObject>>(&v.data)) return Value(*o);
            return std::nullopt;
        case VarType::Float:
            if (!v.isNumber()) return std::nullopt;
            // Whole numbers beyond 16777216 may be rounded, as a float cannot hold them all.
            return Value(static_cast<float>(v.asDouble()));
        case VarType::Int: {
            if (auto* i = std::get_if<std::int64_t>(&v.data)) {
                // Checked at 64 bits, before narrowing: 3000000000 is refused instead of becoming
                // some other int.
                if (*i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) return std::nullopt;
                return Value(static_cast<int>(*i));
            }
            // A float that is whole (2.0) serves an int variable; 2.5 does not.
            if (auto* d = std::get_if<double>(&v.data))
                if (std::isfinite(*d) && std::floor(*d) == *d && std::abs(*d) <= std::numeric_limits<int>::max())
                    return Value(static_cast<int>(*d));
            return std::nullopt;
        }
        case VarType::Bool:
            if (auto* b = std::get_if<bool>(&v.data)) return Value(*b);
            return std::nullopt;
        case VarType::Vector3:
            if (auto* p = std::get_if<glm::vec3>(&v.data)) return Value(*p);
            return std::nullopt;
        case VarType::String:
            if (auto* s = std::get_if<std::string>(&v.data)) return Value(*s);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace nh::bt
