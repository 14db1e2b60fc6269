#include "engine/bt/BehaviourTreeOwner.h"

#include "engine/bt/BehaviourTreeSystem.h"
#include "engine/bt/BlackboardConversion.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace nh {

void BehaviourTreeOwner::onCreate() {
    for (const BlackboardSetting& s : variables.entries) setVariable(s.name, s.value);
}

void BehaviourTreeOwner::onEnable() { world().system<BehaviourTreeSystem>().add(*this); }

void BehaviourTreeOwner::onDisable() {
    if (auto* sys = world().findSystem<BehaviourTreeSystem>()) sys->remove(*this);
    if (instance_) instance_->stop();
}

void BehaviourTreeOwner::onDestroy() {
    // onDisable has ended the tasks (destruction waits for the end of the frame,
    // so no tick is under way here); drop the tree before the object goes.
    instance_.reset();
}

bool BehaviourTreeOwner::setVariable(const std::string& name, const Value& value) {
    std::optional<bt::VarType> wanted = board_.typeOf(name);
    if (!wanted && tree) wanted = tree->variableType(name);
    std::optional<bt::Value> v = bt::toBlackboardValue(value, wanted);
    if (!v) {
        log::warn("BehaviourTreeOwner on '{}': variable '{}' cannot take the value '{}'{}", object().name(), name,
                  value.asString(), wanted ? std::string(" (it is ") + bt::typeName(*wanted) + ")" : std::string());
        return false;
    }
    return board_.setValue(name, std::move(*v));
}

void BehaviourTreeOwner::SetTree(bt::TreeAssetPtr asset) {
    if (ticking_) {
        pendingTree_ = std::move(asset);
        hasPendingTree_ = true;
        if (instance_) instance_->stop();  // takes effect when the tick ends
        return;
    }
    endInstance();
    tree = std::move(asset);
    needsBuild_ = true;
}

void BehaviourTreeOwner::endInstance() {
    if (!instance_) return;
    instance_->stop();
    instance_.reset();
}

void BehaviourTreeOwner::rebuild() {
    needsBuild_ = false;
    instance_.reset();
    builtFrom_ = tree.get();
    if (!tree) return;
    // Errors are logged by create(); the object then runs no tree until SetTree.
    instance_ = bt::TreeInstance::create(tree, board_, &object());
    if (!instance_) log::warn("BehaviourTreeOwner on '{}': tree '{}' does not run", object().name(), tree->name());
}

void BehaviourTreeOwner::tickTree(float deltaTime) {
    // A tree assigned to the field directly (a scenario's set) is taken up like SetTree.
    if (!needsBuild_ && tree.get() != builtFrom_) endInstance();
    if (needsBuild_ || tree.get() != builtFrom_) rebuild();
    if (!instance_) return;
    ticking_ = true;
    instance_->tick(deltaTime);
    ticking_ = false;
    // A tree that disabled its own object has been stopped by the instance as its tick ended.
    if (hasPendingTree_) {
        hasPendingTree_ = false;
        bt::TreeAssetPtr next = std::move(pendingTree_);
        pendingTree_.reset();
        SetTree(std::move(next));
    }
}

}  // namespace nh
