/*
 * Looks up a type's members, static values and enum names by scanning its vectors from the front,
 * so the first match wins. A miss gives nullptr or an empty optional. Found entries are returned
 * as pointers into those vectors, so adding entries later can leave a held pointer dangling.
 */
#include "engine/reflect/TypeInfo.h"

namespace nh::content {

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
    }
    return "none";
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

const StaticFieldInfo* TypeInfo::staticField(std::string_view n) const {
    for (auto& s : statics)
        if (s.name == n) return &s;
    return nullptr;
}

std::optional<int> TypeInfo::enumValue(std::string_view n) const {
    for (auto& e : enumValues)
        if (e.name == n) return e.value;
    return std::nullopt;
}

// Where two names share a value, the one listed first is returned.
const std::string* TypeInfo::enumName(int value) const {
    for (auto& e : enumValues)
        if (e.value == value) return &e.name;
    return nullptr;
}

}  // namespace nh::content
