/*
 * Holds calls in one unsorted list and runs the due ones, earliest first, when run() is given the
 * game time. Cancelling only marks an entry; run() erases marked ones after its loop, so positions
 * stay valid while a callback adds or cancels calls. New calls count from now_, which run() also
 * updates.
 */
#include "engine/core/DelayedCalls.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace nh {

void DelayedCalls::invoke(Component& target, std::string method, float seconds, std::function<void()> fn, float repeat) {
    calls_.push_back(Call{Ref<Component>(&target), &target, std::move(method), now_ + std::max(0.f, seconds), repeat,
                          std::move(fn), nextOrder_++});
}

void DelayedCalls::cancel(const Component& target, std::string_view method) {
    for (auto& c : calls_)
        if (c.key == &target && c.method == method) c.cancelled = true;
}

void DelayedCalls::cancelAll(const Component& target) {
    for (auto& c : calls_)
        if (c.key == &target) c.cancelled = true;
}

bool DelayedCalls::isPending(const Component& target, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        // The address alone could match a newer component at the same place, so the handle must
        // still be alive.
        return !c.cancelled && c.key == &target && c.method == method && c.target;
    });
}

bool DelayedCalls::isPending(const Component& target) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.key == &target && c.target; });
}

void DelayedCalls::run(double now) {
    now_ = now;
    if (calls_.empty()) return;
    // Due calls in due order; a call may add or cancel others while it runs.
    for (;;) {
        std::size_t best = calls_.size();
        for (std::size_t i = 0; i < calls_.size(); ++i) {
            const Call& c = calls_[i];
            if (c.cancelled || c.due > now) continue;
            if (best == calls_.size() || c.due < calls_[best].due ||
                (c.due == calls_[best].due && c.order < calls_[best].order))
                best = i;
        }
        if (best == calls_.size()) break;
        Call& c = calls_[best];
        if (!c.target) {
            c.cancelled = true;
            continue;
        }
        // fn may add calls and reallocate calls_, which would leave c dangling, so the function is
        // copied and the entry updated first.
        std::function<void()> fn = c.fn;
        if (c.repeat > 0.f) {
            // Counts from the due time, not from now, so missed repeats are caught up: due 1,
            // repeat 0.5 and now 2.2 give runs at 1, 1.5 and 2, leaving 2.5.
            c.due += c.repeat;
            c.order = nextOrder_++;
        } else {
            c.cancelled = true;
        }
        try {
            fn();
        } catch (const std::exception& e) {
            log::error("Delayed call failed: {}", e.what());
        } catch (...) {
            log::error("Delayed call failed");
        }
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled || !c.target; }),
                 calls_.end());
}

}  // namespace nh
