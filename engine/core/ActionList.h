#pragma once
// An action list wired in a scene (a button's click, a door's OnOpen): entries of
// target object, component type, operation and an optional argument, invoked in
// order, plus listeners added by code. An entry whose target is gone is skipped.
//
// Entries call operations by name through the content registry, which installs
// the invoker; without one, entries are skipped with a warning.
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nh {

class SceneObject;

struct ActionEntry {
    Ref<SceneObject> target;
    std::string component;  // registered type name; empty: the object itself (SetActive)
    std::string method;
    Value argument;         // null for an operation without argument
};

class ActionList {
public:
    using Invoker = std::function<bool(SceneObject& target, const std::string& component, const std::string& method,
                                       const Value& argument)>;
    static void setInvoker(Invoker invoker);

    std::vector<ActionEntry>& entries() { return entries_; }
    const std::vector<ActionEntry>& entries() const { return entries_; }
    void addEntry(ActionEntry e) { entries_.push_back(std::move(e)); }

    // Code listeners run after the scene's entries, in the order they were added.
    std::uint64_t addListener(std::function<void()> fn);
    void removeListener(std::uint64_t id);
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    bool empty() const { return entries_.empty() && listeners_.empty(); }
    // Runs the entries, then the listeners. A list that runs itself again, lists
    // nested more than 32 deep, or one outermost call that would run more than
    // kMaxInvocations lists in all stop the whole chain with one error.
    void invoke() const;
    static constexpr std::size_t kMaxInvocations = 10000;

private:
    std::vector<ActionEntry> entries_;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> listeners_;
    std::uint64_t nextId_ = 1;
};

}  // namespace nh
