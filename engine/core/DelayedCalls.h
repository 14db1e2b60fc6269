#pragma once
// Calls of a component's method by name after some seconds of game time. A call
// whose component is destroyed is dropped; calls stand still at time scale 0.
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nh {

class Component;

class DelayedCalls {
public:
    // Calls fn after `seconds` of game time (and then every `repeat` seconds if repeat > 0).
    void invoke(Component& target, std::string method, float seconds, std::function<void()> fn, float repeat = 0.f);
    void cancel(const Component& target, std::string_view method);
    void cancelAll(const Component& target);
    bool isPending(const Component& target, std::string_view method) const;
    bool isPending(const Component& target) const;
    std::size_t size() const { return calls_.size(); }

    // The game time that new calls count from (the world sets it each frame).
    void setNow(double now) { now_ = now; }
    // Runs every call that is due at game time `now`, in the order they fall due.
    void run(double now);

private:
    struct Call {
        Ref<Component> target;
        const Component* key;
        std::string method;
        double due;
        float repeat;
        std::function<void()> fn;
        std::uint64_t order;
        bool cancelled = false;
    };
    std::vector<Call> calls_;
    std::uint64_t nextOrder_ = 0;
    double now_ = 0.0;
};

}  // namespace nh
