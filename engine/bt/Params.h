#pragma once
// The list of fields a task type offers to tree assets, filled by Task::declare.
// The loader reads the asset's parameters against it; the runtime fills the
// fields and binds them to the blackboard when it instantiates the tree.
#include "engine/bt/Param.h"

#include <string>
#include <string_view>
#include <vector>

namespace nh::bt {

class Params {
public:
    struct Entry {
        std::string name;
        VarType type;
        bool list;      // a std::vector<Param<T>>, written as a YAML sequence
        bool required;  // the asset must give it
        void* field;    // Param<T>* or std::vector<Param<T>>*, per `type` and `list`
    };

    template <typename T>
    Params& add(std::string name, Param<T>& field) {
        return push(std::move(name), varTypeOf<T>(), false, false, &field);
    }
    template <typename T>
    Params& require(std::string name, Param<T>& field) {
        return push(std::move(name), varTypeOf<T>(), false, true, &field);
    }
    template <typename T>
    Params& add(std::string name, std::vector<Param<T>>& list) {
        return push(std::move(name), varTypeOf<T>(), true, false, &list);
    }
    template <typename T>
    Params& require(std::string name, std::vector<Param<T>>& list) {
        return push(std::move(name), varTypeOf<T>(), true, true, &list);
    }

    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* find(std::string_view name) const {
        for (const Entry& e : entries_)
            if (e.name == name) return &e;
        return nullptr;
    }

private:
    Params& push(std::string name, VarType type, bool list, bool required, void* field) {
        entries_.push_back({std::move(name), type, list, required, field});
        return *this;
    }
    std::vector<Entry> entries_;
};

}  // namespace nh::bt
