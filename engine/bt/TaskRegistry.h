#pragma once
// Task type names, as tree assets write them, mapped to factories. The engine's
// general-purpose tasks are in every registry made by withBuiltins() and in
// global(); the tasks that act in the scene (engine/bt/scene) join global() with
// the engine's type registration, and the game adds its conditions and actions to
// global() by name from its own.
#include "engine/bt/Composite.h"
#include "engine/bt/Decorator.h"
#include "engine/bt/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace nh::bt {

enum class TaskKind { Leaf, Decorator, Composite };

class TaskRegistry {
public:
    using Factory = std::function<std::unique_ptr<Task>()>;
    struct Entry {
        std::string name;
        TaskKind kind;
        Factory make;
    };

    // The process-wide registry: the engine's tasks plus what the game registers.
    static TaskRegistry& global();
    // A fresh registry holding only the engine's tasks (for tests and tools).
    static TaskRegistry withBuiltins();

    // False, with a warning, when the name is taken (the first registration stays).
    bool add(std::string name, TaskKind kind, Factory make);
    template <typename T>
    bool add(std::string name) {
        static_assert(std::is_base_of_v<Task, T>, "a registered task type derives from nh::bt::Task");
        TaskKind kind = std::is_base_of_v<Composite, T>   ? TaskKind::Composite
                        : std::is_base_of_v<Decorator, T> ? TaskKind::Decorator
                                                          : TaskKind::Leaf;
        return add(std::move(name), kind, [] { return std::unique_ptr<Task>(new T()); });
    }

    const Entry* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

// Adds the engine's general-purpose tasks (composites, decorators, leaves).
void registerBuiltinTasks(TaskRegistry& registry);

}  // namespace nh::bt
