#pragma once
// Where the game's analytics events go: an event is its name and a few named
// values (`{"mode": 3}`). No service is connected, so an event reaches only the
// channel's observers (the scenario runner's trace); with none, reporting does
// nothing and keeps nothing. A world has one channel, made on first use.
#include "engine/core/EngineSystem.h"
#include "engine/core/Value.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nh {

class World;

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, Value>> params;
};

class AnalyticsChannel : public EngineSystem {
public:
    explicit AnalyticsChannel(World&) {}
    SystemOrder order() const override { return SystemOrder::Services; }

    void report(const AnalyticsEvent& e) const;

    int addObserver(std::function<void(const AnalyticsEvent&)> fn);
    void removeObserver(int id);

private:
    std::vector<std::pair<int, std::function<void(const AnalyticsEvent&)>>> observers_;
    int nextObserver_ = 0;
};

// Reports to the current world's channel if it has one (one is made only by
// observing it); without a world or a channel the event goes nowhere.
void reportAnalytics(std::string name, std::vector<std::pair<std::string, Value>> params = {});

}  // namespace nh
