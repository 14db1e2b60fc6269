#pragma once
// What the registry knows about one type: its name, kind, fields, callable
// operations and static values. Built by TypeBuilder (Registry.h).
#include "engine/core/Value.h"
#include "engine/reflect/FieldType.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace nh {
class Component;
class SceneObject;
}  // namespace nh

namespace nh::content {

enum class TypeKind { Component, Asset, Record, Enum, Statics };

enum class FieldFlags : unsigned {
    None = 0,
    RuntimeOnly = 1,  // the object's own state: scenarios read and set it, scene files may not
    ReadOnly = 2,     // read by scenarios only
};
constexpr FieldFlags operator|(FieldFlags a, FieldFlags b) { return FieldFlags(unsigned(a) | unsigned(b)); }
constexpr bool hasFlag(FieldFlags set, FieldFlags f) { return (unsigned(set) & unsigned(f)) != 0; }

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    FieldFlags flags = FieldFlags::None;
    std::type_index valueType = typeid(void);  // the member's C++ type (records are found by it)
    // The member's address inside an instance of the owning type (as the registry passes it).
    std::function<void*(void* instance)> address;
};

// The argument an operation takes.
enum class ArgKind { None, Int, Float, Bool, String, Object };
const char* argKindName(ArgKind kind);

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* instance, const Value& arg)> call;
    // Calls it and returns its result, for scenarios; empty when the operation returns
    // nothing of a kind a value holds (a bool, number or text).
    std::function<Value(void* instance, const Value& arg)> result;
};

struct StaticFieldInfo {
    std::string name;
    std::string typeName;
    std::function<Value()> get;
    std::function<bool(const Value&, std::string& error)> set;  // empty when read-only
};

struct EnumValue {
    std::string name;
    int value = 0;
};

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Record;
    std::type_index type = typeid(void);

    // Fields and operations, including those inherited from registered bases
    // (filled when the registry resolves bases).
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<StaticFieldInfo> statics;
    std::vector<EnumValue> enumValues;

    // Components: adds a new instance to an object; the instance pointer of a
    // component of this type (nullptr when it is not one).
    std::function<Component&(SceneObject&)> addTo;
    std::function<void*(Component&)> instanceOf;
    // Assets and records: a new default instance.
    std::function<std::shared_ptr<void>()> make;

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
    const StaticFieldInfo* staticField(std::string_view n) const;
    std::optional<int> enumValue(std::string_view n) const;
    const std::string* enumName(int value) const;
    // Registered base, and the conversion of an instance pointer to it.
    std::optional<std::type_index> baseType;
    std::function<void*(void*)> toBase;
    std::vector<FieldInfo> ownFields;
    std::vector<MethodInfo> ownMethods;
};

}  // namespace nh::content
