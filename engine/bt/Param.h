#pragma once
// A task's field as the tree asset sets it: either a literal value or a binding to
// a blackboard variable ("$targetObject" in the asset). Reading a bound field reads
// the variable as it is now; writing it writes the variable.
#include "engine/bt/Blackboard.h"

#include <string>
#include <utility>

namespace nh::bt {

template <typename T>
class Param {
public:
    Param() = default;
    Param(T literal) : literal_(std::move(literal)) {}

    // Do not hold the reference across a call that creates blackboard variables.
    const T& get() const { return board_ ? std::get<T>(board_->at(slot_)) : literal_; }
    void set(T v) {
        if (board_) board_->at(slot_) = std::move(v);
        else literal_ = std::move(v);
    }

    bool isBound() const { return !variable_.empty(); }
    const std::string& variable() const { return variable_; }
    // The asset gave this field (a literal or a binding); false leaves the default.
    bool isSet() const { return set_; }

    // Used by the tree runtime while it builds a task from its asset.
    void assignLiteral(T v) {
        literal_ = std::move(v);
        set_ = true;
    }
    void bindTo(std::string variable, Blackboard* board, int slot) {
        variable_ = std::move(variable);
        board_ = board;
        slot_ = slot;
        set_ = true;
    }

private:
    T literal_{};
    std::string variable_;
    Blackboard* board_ = nullptr;  // null while unbound, or in the load-time check of an asset
    int slot_ = -1;
    bool set_ = false;
};

}  // namespace nh::bt
