/*
 * Keeps a list of timers and calls the due ones in onRoutines; disposing only marks a timer, and
 * the end of the pass erases it.
 */
#include "engine/reactive/IntervalStream.h"

#include "engine/core/World.h"

#include <algorithm>

namespace nh {

Subscription IntervalStreams::every(float period, const Trackable* owner, std::function<void(std::int64_t)> fn) {
    auto t = std::make_shared<Timer>();
    t->id = nextId_++;
    t->owner = owner ? owner->lifeToken() : nullptr;
    t->owned = owner != nullptr;
    // A period of zero or less would keep the catch-up loop in onRoutines from ending.
    t->period = period > 0.f ? period : 1.0;
    t->next = world_->time().time() + t->period;
    t->fn = std::move(fn);
    timers_.push_back(t);
    std::weak_ptr<Timer> weak = t;
    return Subscription([weak] {
        if (auto p = weak.lock()) p->active = false;
    });
}

void IntervalStreams::onRoutines(World& world) {
    const double now = world.time().time();
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The copied pointer keeps the timer valid if a callback adds timers and the vector grows.
        auto t = timers_[i];
        while (t->active && (!t->owned || (t->owner && t->owner->alive)) && now + 1e-9 >= t->next) {
            // Counts from next, not now, so ticks do not drift: period 0.5, next 10.5 and now 11.2
            // give two calls and next 11.5.
            t->next += t->period;
            t->fn(t->ticks++);
        }
    }
    std::erase_if(timers_, [](auto& t) { return !t->active || (t->owned && !(t->owner && t->owner->alive)); });
}

}  // namespace nh
