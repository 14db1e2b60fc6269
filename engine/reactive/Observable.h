#pragma once
// A value that tells its listeners when it changes.
//
// - Setting a value different from the current one notifies every listener
//   synchronously, in the order in which they started listening, before the
//   setter returns; setting an equal value notifies nobody.
// - A new listener receives the current value at once.
// - A listener registered with an owner (a component or an object) is removed
//   when that owner is destroyed; it is never called after that.
// - A listener may unsubscribe (itself or others), subscribe new listeners,
//   set the value again or destroy objects while it is being notified. A nested
//   change notifies everyone of the new value at once; the outer pass then goes
//   on with its own value. Listeners added during a pass are not part of it.
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nh {

// Ends a listening; dispose() more than once, or after the value is gone, is harmless.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::function<void()> disposer) : disposer_(std::make_shared<std::function<void()>>(std::move(disposer))) {}
    void dispose() {
        if (disposer_ && *disposer_) {
            auto fn = std::move(*disposer_);
            *disposer_ = nullptr;
            fn();
        }
    }
    explicit operator bool() const { return disposer_ && *disposer_; }

private:
    std::shared_ptr<std::function<void()>> disposer_;
};

template <typename T>
class Observable {
public:
    using Listener = std::function<void(const T&)>;

    Observable() : core_(std::make_shared<Core>()) {}
    explicit Observable(T initial) : core_(std::make_shared<Core>()) { core_->value = std::move(initial); }
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& value() const { return core_->value; }
    operator const T&() const { return core_->value; }

    void setValue(const T& v) {
        if (core_->value == v) return;
        core_->value = v;
        notify(v);
    }
    Observable& operator=(const T& v) {
        setValue(v);
        return *this;
    }
    // Sets the value without telling anyone (a reset at the start of a run).
    void setSilently(const T& v) { core_->value = v; }

    // Listens for as long as `owner` lives (pass nullptr to listen until disposed).
    Subscription subscribe(const Trackable* owner, Listener fn) {
        auto core = core_;
        const std::uint64_t id = core->nextId++;
        core->listeners.push_back(Entry{id, owner ? owner->lifeToken() : nullptr, owner != nullptr, std::move(fn), true});
        std::weak_ptr<Core> weak = core;
        Subscription sub([weak, id] {
            if (auto c = weak.lock()) c->remove(id);
        });
        // The current value at once.
        Listener call = core->listeners.back().fn;
        const T current = core->value;
        call(current);
        return sub;
    }
    Subscription subscribe(Listener fn) { return subscribe(nullptr, std::move(fn)); }

    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (auto& e : core_->listeners)
            if (e.active && (!e.owned || (e.owner && e.owner->alive))) ++n;
        return n;
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<LifeToken> owner;
        bool owned;
        Listener fn;
        bool active;
    };
    struct Core {
        T value{};
        std::vector<Entry> listeners;
        std::uint64_t nextId = 1;
        int notifying = 0;
        void remove(std::uint64_t id) {
            for (auto& e : listeners)
                if (e.id == id) e.active = false;
            compact();
        }
        void compact() {
            if (notifying > 0) return;
            std::erase_if(listeners, [](const Entry& e) { return !e.active || (e.owned && !(e.owner && e.owner->alive)); });
        }
    };

    void notify(const T& v) {
        auto core = core_;  // keeps the listeners alive if the owner of this value is destroyed meanwhile
        // A copy: `v` may be the owner's own value, which a listener may set again;
        // every listener of this change is told the same value.
        const T value = v;  // NOLINT(performance-unnecessary-copy-initialization)
        ++core->notifying;
        const std::size_t n = core->listeners.size();
        for (std::size_t i = 0; i < n && i < core->listeners.size(); ++i) {
            Entry& e = core->listeners[i];
            if (!e.active) continue;
            if (e.owned && !(e.owner && e.owner->alive)) {
                e.active = false;
                continue;
            }
            Listener fn = e.fn;  // the entry may move if a listener subscribes
            fn(value);
        }
        --core->notifying;
        core->compact();
    }

    std::shared_ptr<Core> core_;
};

}  // namespace nh
