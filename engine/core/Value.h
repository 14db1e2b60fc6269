#pragma once
// A loosely typed value: an action's argument, a field read by a scenario, a
// setting. Numbers keep whether they were whole.
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace nh {

class SceneObject;

struct Value {
    using List = std::vector<Value>;
    std::variant<std::monostate, bool, std::int64_t, double, std::string, glm::vec2, glm::vec3, glm::vec4,
                 Ref<SceneObject>, List>
        data;

    Value() = default;
    Value(bool b) : data(b) {}
    Value(int i) : data(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : data(i) {}
    Value(float f) : data(static_cast<double>(f)) {}
    Value(double d) : data(d) {}
    Value(const char* s) : data(std::string(s)) {}
    Value(std::string s) : data(std::move(s)) {}
    Value(glm::vec2 v) : data(v) {}
    Value(glm::vec3 v) : data(v) {}
    Value(glm::vec4 v) : data(v) {}
    Value(Ref<SceneObject> o) : data(std::move(o)) {}
    Value(List l) : data(std::move(l)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(data); }
    bool isNumber() const { return std::holds_alternative<std::int64_t>(data) || std::holds_alternative<double>(data); }
    // Conversions with a fallback when the value is of another kind.
    bool asBool(bool fallback = false) const;
    std::int64_t asInt(std::int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    std::string asString() const;   // text as is; numbers and flags in their plain form
    SceneObject* asObject() const;
};

}  // namespace nh
