#pragma once
// The type of a field as the content pipeline sees it: how to read it from a
// scene file, how to read it back as a Value (scenario print and expect) and how
// to set it from one (scenario set, action arguments). One FieldType exists per
// C++ member type; Codec.h picks it from the member's type.
#include "engine/core/Value.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/Node.h"

#include <string>

namespace nh::content {

class Registry;

struct FieldType {
    // Shown by `check --components`: "int", "float", "vec3", "Ref<Door>", "list<string>", ...
    std::string (*name)(const Registry&) = nullptr;
    // Reads the node into the value at `dst`; reports errors through the context and returns false.
    bool (*read)(void* dst, const Node& node, LoadContext& ctx) = nullptr;
    Value (*get)(const void* src, const Registry&) = nullptr;
    bool (*set)(void* dst, const Value& value, const Registry&, std::string& error) = nullptr;
};

}  // namespace nh::content
