#pragma once
// Timer streams: a listener called every `period` seconds of game time (the
// first call one period after subscribing), for as long as its owner lives or
// until the subscription is disposed. Ticks stand still at time scale 0; a long
// frame delivers every period it covered, each as its own call.
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/reactive/Observable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nh {

class World;

class IntervalStreams : public EngineSystem {
public:
    explicit IntervalStreams(World& world) : world_(&world) {}
    SystemOrder order() const override { return SystemOrder::IntervalStreams; }

    // fn receives the tick count (0 for the first tick).
    Subscription every(float periodSeconds, const Trackable* owner, std::function<void(std::int64_t)> fn);
    // The once-per-second stream.
    Subscription everySecond(const Trackable* owner, std::function<void(std::int64_t)> fn) {
        return every(1.f, owner, std::move(fn));
    }
    std::size_t count() const { return timers_.size(); }

    void onRoutines(World& world) override;

private:
    struct Timer {
        std::uint64_t id;
        std::shared_ptr<LifeToken> owner;
        bool owned;
        double period;
        double next;
        std::int64_t ticks = 0;
        std::function<void(std::int64_t)> fn;
        bool active = true;
    };
    World* world_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::uint64_t nextId_ = 1;
};

}  // namespace nh
