/*
 * Keeps variables in a vector whose entries are appended and never erased, so an index handed out
 * once stays that variable's slot. Names are found by linear search, and both setValue and declare
 * search before appending, which keeps names unique. A variable's type is whichever alternative
 * its Value holds.
 */
#include "engine/bt/Blackboard.h"

#include "engine/core/Log.h"

namespace nh::bt {

const char* typeName(VarType type) {
    switch (type) {
        case VarType::Object: return "object";
        case VarType::Float: return "float";
        case VarType::Bool: return "bool";
        case VarType::Vector3: return "vector3";
        case VarType::Int: return "int";
        case VarType::String: return "string";
    }
    return "?";
}

std::optional<VarType> typeFromName(std::string_view name) {
    // Reusing typeName keeps both directions in step, but a new VarType must be added to this list
    // too.
    for (VarType t : {VarType::Object, VarType::Float, VarType::Bool, VarType::Vector3, VarType::Int, VarType::String})
        if (name == typeName(t)) return t;
    return std::nullopt;
}

Value defaultValue(VarType type) {
    // The literal's own type picks the alternative: 0.f makes a float variable, 0 an int.
    switch (type) {
        case VarType::Object: return ObjectRef{};
        case VarType::Float: return 0.f;
        case VarType::Bool: return false;
        case VarType::Vector3: return glm::vec3(0.f);
        case VarType::Int: return 0;
        case VarType::String: return std::string();
    }
    return ObjectRef{};
}

int Blackboard::slotOf(std::string_view name) const {
    for (int i = 0; i < size(); ++i)
        if (entries_[i].name == name) return i;
    return -1;
}

// The pointer holds only until a variable is added, since growth may move the entries.
const Value* Blackboard::findValue(std::string_view name) const {
    int s = slotOf(name);
    return s >= 0 ? &entries_[s].value : nullptr;
}

std::optional<VarType> Blackboard::typeOf(std::string_view name) const {
    const Value* v = findValue(name);
    if (!v) return std::nullopt;
    return bt::typeOf(*v);
}

bool Blackboard::setValue(std::string_view name, Value value) {
    int s = slotOf(name);
    if (s < 0) {
        entries_.push_back({std::string(name), std::move(value)});
        return true;
    }
    Value& current = entries_[s].value;
    // Nothing is converted here: a float variable at 1.5 refuses the int 2 and stays 1.5.
    if (current.index() != value.index()) {
        log::warn("blackboard: variable '{}' is {}; a {} value is refused", name, typeName(bt::typeOf(current)),
                  typeName(bt::typeOf(value)));
        return false;
    }
    current = std::move(value);
    return true;
}

int Blackboard::declare(std::string_view name, const Value& initial) {
    int s = slotOf(name);
    if (s < 0) {
        entries_.push_back({std::string(name), initial});
        return size() - 1;
    }
    // An existing variable keeps its value: one already set to 3 and declared with 0 stays 3.
    return entries_[s].value.index() == initial.index() ? s : -1;
}

}  // namespace nh::bt
