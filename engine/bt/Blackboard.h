#pragma once
// Shared variables of a behaviour tree, by name. A variable keeps the type it was
// created with; tasks reach their bound variables through a slot number that stays
// valid for the blackboard's life, so ticking a tree never looks names up.
#include "engine/bt/BlackboardValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace nh::bt {

class Blackboard {
public:
    // Creates the variable or changes its value. Refused (false, one warning) when
    // the variable exists with another type.
    bool setValue(std::string_view name, Value value);
    bool set(std::string_view name, ObjectRef v) { return setValue(name, Value(std::move(v))); }
    bool set(std::string_view name, float v) { return setValue(name, Value(v)); }
    bool set(std::string_view name, double v) { return setValue(name, Value(static_cast<float>(v))); }
    bool set(std::string_view name, bool v) { return setValue(name, Value(v)); }
    bool set(std::string_view name, int v) { return setValue(name, Value(v)); }
    bool set(std::string_view name, glm::vec3 v) { return setValue(name, Value(v)); }
    bool set(std::string_view name, std::string v) { return setValue(name, Value(std::move(v))); }
    bool set(std::string_view name, const char* v) { return setValue(name, Value(std::string(v))); }

    bool has(std::string_view name) const { return slotOf(name) >= 0; }
    std::optional<VarType> typeOf(std::string_view name) const;
    const Value* findValue(std::string_view name) const;

    // The value when the variable exists with type T, else nullptr.
    template <typename T>
    const T* find(std::string_view name) const {
        const Value* v = findValue(name);
        return v ? std::get_if<T>(v) : nullptr;
    }
    template <typename T>
    T get(std::string_view name, T fallback = T{}) const {
        const T* v = find<T>(name);
        return v ? *v : fallback;
    }

    // The slot of a variable, created with `initial` when absent; -1 when it exists
    // with another type than the initial value's.
    int declare(std::string_view name, const Value& initial);
    int declare(std::string_view name, VarType type) { return declare(name, defaultValue(type)); }
    int slotOf(std::string_view name) const;  // -1 when absent

    int size() const { return static_cast<int>(entries_.size()); }
    const std::string& nameAt(int slot) const { return entries_[slot].name; }
    const Value& at(int slot) const { return entries_[slot].value; }
    Value& at(int slot) { return entries_[slot].value; }

private:
    struct Entry {
        std::string name;
        Value value;
    };
    std::vector<Entry> entries_;
};

}  // namespace nh::bt
