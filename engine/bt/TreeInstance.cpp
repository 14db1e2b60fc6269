/*
 * Builds a private set of tasks from a shared asset and runs it step by step. `create` declares
 * the asset's variables on the blackboard, then `build` makes the tasks recursively, all pointing
 * at the instance's one context; any error yields null instead of an instance. `tick` advances the
 * context's clock and ticks the root. Once the tree has halted or finished, it keeps returning its
 * last status until `stop` is called.
 */
#include "engine/bt/TreeInstance.h"

#include "engine/bt/Params.h"
#include "engine/bt/Params_internal.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cmath>

namespace nh::bt {

std::unique_ptr<TreeInstance> TreeInstance::create(std::shared_ptr<const TreeAsset> asset, Blackboard& board,
                                                   SceneObject* agent, std::vector<TreeError>* errorsOut) {
    std::vector<TreeError> errors;
    std::unique_ptr<TreeInstance> inst;
    if (!asset) {
        errors.push_back({"<none>", 0, 0, "no tree asset to run"});
    } else {
        inst.reset(new TreeInstance());
        inst->asset_ = asset;
        inst->ctx_.blackboard = &board;
        inst->ctx_.agent = agent;
        inst->ctx_.treeName = asset->name();
        // Variables are declared before the tasks are built, so that bindings meet them on the
        // blackboard. A type conflict is noted and the loop goes on, to report them all.
        for (const VariableDecl& v : asset->variables()) {
            if (board.declare(v.name, v.initial) < 0)
                errors.push_back({asset->source(), v.line, v.column,
                                  fmt::format("variable '{}' is declared as {}, but the blackboard holds it as {}",
                                              v.name, typeName(typeOf(v.initial)), typeName(*board.typeOf(v.name)))});
        }
        inst->root_ = inst->build(asset->root(), errors);
    }
    if (!errors.empty()) {
        for (auto& e : errors) log::error("behaviour tree: {}", e.text());
        if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
        return nullptr;
    }
    return inst;
}

TreeInstance::~TreeInstance() = default;

std::unique_ptr<Task> TreeInstance::build(const TreeNodeDesc& desc, std::vector<TreeError>& errors) {
    std::unique_ptr<Task> task = desc.make();
    // Each task keeps the address of `ctx_`, so the instance must stay where it was allocated
    // while its tasks live.
    task->ctx_ = &ctx_;
    task->type_ = desc.type;
    task->name_ = desc.name;
    Params declared;
    task->declare(declared);
    for (const ParamValue& pv : desc.params) {
        const Params::Entry* e = declared.find(pv.name);
        if (!e) continue;  // the loader checked the names against the same factory
        std::string err = detail::applyParam(*e, pv, ctx_.blackboard, desc.type);
        if (!err.empty()) errors.push_back({asset_->source(), pv.line, pv.column, err});
    }
    for (const TreeNodeDesc& c : desc.children) task->children_.push_back(build(c, errors));
    return task;
}

Status TreeInstance::tick(float deltaTime) {
    if (halted_ || finished_) return status_;
    if (ticking_) {
        log::warn("behaviour tree '{}': ticked again from inside its own tick; ignored", ctx_.treeName);
        return Status::Running;
    }
    // A negative, infinite or NaN step counts as 0: the clock never runs backwards, and the tasks
    // are still ticked.
    if (!std::isfinite(deltaTime) || deltaTime < 0.f) deltaTime = 0.f;
    ctx_.deltaTime = deltaTime;
    ctx_.failedTask.clear();
    ctx_.time += deltaTime;
    ticking_ = true;
    try {
        status_ = root_->tick();
    } catch (const std::exception& e) {
        log::error("behaviour tree '{}': task {} threw ({}); the tree stops", ctx_.treeName, ctx_.failedTask, e.what());
        halted_ = true;
    } catch (...) {
        log::error("behaviour tree '{}': task {} threw; the tree stops", ctx_.treeName, ctx_.failedTask);
        halted_ = true;
    }
    // Cleared after a throw as well; otherwise every later tick would be taken for a nested one
    // and ignored.
    ticking_ = false;
    if (halted_) {
        status_ = Status::Failure;
        endAll();
    } else if (stopRequested_) {
        stopRequested_ = false;
        endAll();
    } else if (status_ != Status::Running && !asset_->repeats()) {
        finished_ = true;
    }
    return status_;
}

void TreeInstance::stop() {
    // Tasks are still on the call stack here, so the interrupt waits until `tick` has come back
    // from the root.
    if (ticking_) {
        stopRequested_ = true;
        return;
    }
    endAll();
    finished_ = false;
    halted_ = false;
    status_ = Status::Running;
}

// Exceptions are logged and go no further, so the callers can finish updating their state.
void TreeInstance::endAll() {
    try {
        root_->interrupt();
    } catch (const std::exception& e) {
        log::error("behaviour tree '{}': a task threw while ending ({})", ctx_.treeName, e.what());
    } catch (...) {
        log::error("behaviour tree '{}': a task threw while ending", ctx_.treeName);
    }
}

}  // namespace nh::bt
