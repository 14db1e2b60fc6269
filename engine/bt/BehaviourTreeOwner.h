#pragma once
// Runs a behaviour-tree asset on its object, once per frame in the behaviour-tree
// phase. Scene data gives the tree and the initial blackboard variables; code may
// replace the tree at run time (SetTree) and read or write the blackboard.
//
// The tree is built at its first tick (so components created in the same frame may
// still replace it or set variables), and ends its running tasks when the
// component is disabled, its object deactivated, or either destroyed. Enabled
// again, it starts from the root. The blackboard lives as long as the component.
#include "engine/bt/Blackboard.h"
#include "engine/bt/BlackboardSettings.h"
#include "engine/bt/TreeAsset.h"
#include "engine/bt/TreeInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace nh {

class BehaviourTreeOwner : public Component {
public:
    // Scene-set.
    bt::TreeAssetPtr tree;         // the tree it runs; none: nothing runs. Assigned later, it is taken up at the next tick
    BlackboardSettings variables;  // copied into the blackboard when the object is created (later: setVariable)

    // Replaces the tree (null stops it): the running tasks of the old one end now,
    // the new one starts from its root at the next tick; the blackboard stays.
    // From inside the tree's own tick, the change takes effect when the tick ends.
    void SetTree(bt::TreeAssetPtr asset);

    bt::Blackboard& blackboard() { return board_; }
    const bt::Blackboard& blackboard() const { return board_; }
    // Sets a blackboard variable from a loosely typed value, converting numbers to the
    // type the variable has or the tree expects; false (one warning) when it cannot.
    bool setVariable(const std::string& name, const Value& value);

    // The running instance (null before the first tick, without a tree, or when the
    // tree did not fit the blackboard).
    bt::TreeInstance* instance() const { return instance_.get(); }
    // The last tick's result.
    bt::Status status() const { return instance_ ? instance_->status() : bt::Status::Failure; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // One frame of the tree (BehaviourTreeSystem calls it).
    void tickTree(float deltaTime);

private:
    void rebuild();
    void endInstance();

    bt::Blackboard board_;  // before instance_: the instance refers to it
    std::unique_ptr<bt::TreeInstance> instance_;
    const bt::TreeAsset* builtFrom_ = nullptr;  // the tree the instance was made from
    bt::TreeAssetPtr pendingTree_;
    bool hasPendingTree_ = false;
    bool needsBuild_ = true;
    bool ticking_ = false;
};

}  // namespace nh
