#pragma once
// A node of a behaviour tree: a leaf task (condition or action), a composite or a
// decorator. Implementers override the hooks; the runtime calls tick() and
// interrupt() and keeps the start/update/end protocol:
//
//   the first tick of a run calls onStart, every tick calls onUpdate, and the tick
//   on which onUpdate reports Success or Failure calls onEnd. A running task whose
//   parent gives up on it (or whose tree stops) gets onEnd with interrupted = true.
//   A node never ends with a child still running: the runtime interrupts it first.
//
// Task constructors must not touch the world: the loader builds one throw-away
// instance of each task of an asset to check its parameters.
#include "engine/bt/Status.h"
#include "engine/bt/TreeContext.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace nh::bt {

class Params;
class Validation;
class Blackboard;

class Task {
public:
    Task() = default;
    virtual ~Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // The fields the asset may set (see Params).
    virtual void declare(Params& params) {}
    // Checks the literal values the asset gave (bound fields are known only at run time).
    virtual void validate(Validation& v) const {}

    Status tick();
    void interrupt();  // ends the task (and its running children) if it is running
    bool running() const { return running_; }

    // The registered type name and the optional name the asset gave the node.
    const std::string& typeName() const { return type_; }
    const std::string& name() const { return name_; }
    // "name (Type)" or "Type", for log lines.
    std::string label() const;

    std::size_t childCount() const { return children_.size(); }
    Task& child(std::size_t i) const { return *children_[i]; }

protected:
    virtual void onStart() {}
    virtual Status onUpdate() { return Status::Success; }
    virtual void onEnd(Status result, bool interrupted) {}

    SceneObject* agent() const { return ctx_->agent; }
    Blackboard& blackboard() const { return *ctx_->blackboard; }
    float deltaTime() const { return ctx_->deltaTime; }
    double time() const { return ctx_->time; }
    const TreeContext& context() const { return *ctx_; }

private:
    friend class TreeInstance;

    void finish(Status result, bool interrupted);

    TreeContext* ctx_ = nullptr;
    std::string type_;
    std::string name_;
    std::vector<std::unique_ptr<Task>> children_;
    bool running_ = false;
};

}  // namespace nh::bt
