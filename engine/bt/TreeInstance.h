#pragma once
// One running copy of a tree asset: its own tasks, bound to a blackboard and to the
// object that runs it, ticked once per frame with the frame's game-time step.
//
// The blackboard must outlive the instance. Destroying an instance does not call
// the tasks' onEnd; call stop() first where running tasks must be ended.
#include "engine/bt/Blackboard.h"
#include "engine/bt/Task.h"
#include "engine/bt/TreeAsset.h"
#include "engine/bt/TreeContext.h"

#include <memory>
#include <vector>

namespace nh::bt {

class TreeInstance {
public:
    // Null, with the reasons in `errors` (and in the log), when the asset's
    // variables or bindings do not fit the blackboard's types. Variables the tree
    // uses and the blackboard lacks are created with their initial values.
    static std::unique_ptr<TreeInstance> create(std::shared_ptr<const TreeAsset> asset, Blackboard& board,
                                                SceneObject* agent = nullptr, std::vector<TreeError>* errors = nullptr);
    ~TreeInstance();
    TreeInstance(const TreeInstance&) = delete;
    TreeInstance& operator=(const TreeInstance&) = delete;

    // One frame. After the root ends, a repeating tree starts it again on the next
    // tick; a tree with `repeat: false` keeps reporting its result. A task that
    // throws stops the tree (one error line); stop() lets it run again.
    Status tick(float deltaTime);
    // Ends every running task (their onEnd sees interrupted); the next tick starts
    // from the root. Called from inside a tick, it takes effect when the tick ends.
    void stop();

    Status status() const { return status_; }    // the last tick's result; Running before the first
    bool finished() const { return finished_; }  // a non-repeating tree whose root has ended
    bool halted() const { return halted_; }      // stopped by a task that threw
    bool ticking() const { return ticking_; }
    double time() const { return ctx_.time; }

    const TreeAsset& asset() const { return *asset_; }
    const std::shared_ptr<const TreeAsset>& assetPtr() const { return asset_; }
    Blackboard& blackboard() const { return *ctx_.blackboard; }
    SceneObject* agent() const { return ctx_.agent; }
    Task& root() const { return *root_; }

private:
    TreeInstance() = default;
    std::unique_ptr<Task> build(const TreeNodeDesc& desc, std::vector<TreeError>& errors);
    void endAll();

    std::shared_ptr<const TreeAsset> asset_;
    TreeContext ctx_;
    std::unique_ptr<Task> root_;  // after ctx_: the tasks point at it
    Status status_ = Status::Running;
    bool finished_ = false;
    bool halted_ = false;
    bool ticking_ = false;
    bool stopRequested_ = false;
};

}  // namespace nh::bt
