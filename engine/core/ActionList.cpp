#include "engine/core/ActionList.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <exception>

namespace nh {

namespace {
ActionList::Invoker& invoker() {
    static ActionList::Invoker inv;
    return inv;
}
}  // namespace

void ActionList::setInvoker(Invoker inv) { invoker() = std::move(inv); }

std::uint64_t ActionList::addListener(std::function<void()> fn) {
    const std::uint64_t id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void ActionList::removeListener(std::uint64_t id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& p) { return p.first == id; }),
                     listeners_.end());
}

namespace {
// The lists running on this thread, outermost first. A list that runs again while
// it runs (a button whose click clicks itself) or a chain deeper than kMaxDepth
// would recurse until the stack overflows; lists that each call two others (each
// calling two, ...) stay within the depth but double the work at every level. The
// chain is stopped instead, with one error, and every list still running in it
// returns without running more. A chain is one outermost call and every list it
// runs, however deep: at most kMaxInvocations lists in all.
struct Chain {
    std::vector<const ActionList*> running;
    std::size_t invocations = 0;
    bool stopped = false;
};
Chain& chain() {
    thread_local Chain c;
    return c;
}
constexpr std::size_t kMaxDepth = 32;
}  // namespace

void ActionList::invoke() const {
    Chain& c = chain();
    if (c.stopped) return;
    const bool reentered = std::find(c.running.begin(), c.running.end(), this) != c.running.end();
    const bool tooDeep = c.running.size() >= kMaxDepth;
    const bool tooMany = c.invocations >= kMaxInvocations;
    if (reentered || tooDeep || tooMany) {
        // A list running itself or too deep is the place; past the count, where the chain began.
        const ActionList& place = tooMany && !reentered && !tooDeep ? *c.running.front() : *this;
        const SceneObject* first = place.entries_.empty() ? nullptr : place.entries_.front().target.get();
        log::error("Action chain stopped: {}{}",
                   reentered ? "an action list runs itself again"
                   : tooDeep ? "action lists call action lists more than 32 deep"
                             : fmt::format("one call ran more than {} action lists", kMaxInvocations),
                   first ? fmt::format(" (its first action targets '{}')", first->path()) : std::string());
        c.stopped = true;
        return;
    }
    c.running.push_back(this);
    ++c.invocations;
    struct Leave {
        Chain& c;
        ~Leave() {
            c.running.pop_back();
            if (c.running.empty()) {
                c.stopped = false;
                c.invocations = 0;
            }
        }
    } leave{c};
    // Copies: an action may change this list (or destroy its owner) while it runs.
    const auto entries = entries_;
    const auto listeners = listeners_;
    for (const ActionEntry& e : entries) {
        if (c.stopped) return;
        SceneObject* target = e.target.get();
        if (!target) continue;  // one destroyed in this frame is still reached: it goes at the end of the frame
        try {
            if (e.component.empty() && e.method == "SetActive") {
                target->setActive(e.argument.asBool(true));
                continue;
            }
            auto& inv = invoker();
            if (!inv) {
                log::warn("Action {}.{} on '{}' skipped: no operation invoker installed", e.component, e.method,
                          target->name());
                continue;
            }
            if (!inv(*target, e.component, e.method, e.argument))
                log::warn("Action {}.{} on '{}' did nothing: no such component or operation", e.component, e.method,
                          target->path());
        } catch (const std::exception& ex) {
            log::error("Action {}.{} failed: {}", e.component, e.method, ex.what());
        } catch (...) {
            log::error("Action {}.{} failed", e.component, e.method);
        }
    }
    for (auto& [id, fn] : listeners) {
        if (c.stopped) return;
        try {
            fn();
        } catch (const std::exception& ex) {
            log::error("Action listener failed: {}", ex.what());
        } catch (...) {
            log::error("Action listener failed");
        }
    }
}

}  // namespace nh
