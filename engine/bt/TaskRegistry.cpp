/*
 * Stores task factories by type name. Built-in tasks go in through the same add() as later ones,
 * so the duplicate check covers both.
 */
#include "engine/bt/TaskRegistry.h"

#include "engine/core/Log.h"

namespace nh::bt {

TaskRegistry& TaskRegistry::global() {
    // Built on the first call, so the built-in names are taken before a caller can add its own.
    static TaskRegistry registry = withBuiltins();
    return registry;
}

TaskRegistry TaskRegistry::withBuiltins() {
    TaskRegistry r;
    registerBuiltinTasks(r);
    return r;
}

bool TaskRegistry::add(std::string name, TaskKind kind, Factory make) {
    if (entries_.count(name)) {
        log::warn("behaviour tree: task type '{}' is already registered; the second registration is ignored", name);
        return false;
    }
    // The name is copied here because the next line moves it into the map key.
    Entry e{name, kind, std::move(make)};
    entries_.emplace(std::move(name), std::move(e));
    return true;
}

const TaskRegistry::Entry* TaskRegistry::find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> TaskRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [n, e] : entries_) out.push_back(n);
    return out;
}

}  // namespace nh::bt
