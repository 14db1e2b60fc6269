/*
 * Passes each event to the observers in the order they were added, before report returns.
 * Observers are held under ids from a rising counter, so removing an unknown id does nothing.
 */
#include "engine/app/AnalyticsChannel.h"

#include "engine/core/World.h"

#include <algorithm>

namespace nh {

void AnalyticsChannel::report(const AnalyticsEvent& e) const {
    // A copy: an observer may add or remove observers while it is told.
    const auto observers = observers_;
    // An observer removed during this loop still gets this event; one added gets only later
    // events.
    for (const auto& o : observers) o.second(e);
}

int AnalyticsChannel::addObserver(std::function<void(const AnalyticsEvent&)> fn) {
    observers_.emplace_back(nextObserver_, std::move(fn));
    return nextObserver_++;
}

void AnalyticsChannel::removeObserver(int id) {
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

void reportAnalytics(std::string name, std::vector<std::pair<std::string, Value>> params) {
    World* w = World::current();
    if (!w) return;
    if (const auto* channel = w->findSystem<AnalyticsChannel>())
        channel->report(AnalyticsEvent{std::move(name), std::move(params)});
}

}  // namespace nh
