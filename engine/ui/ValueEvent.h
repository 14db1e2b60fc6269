#pragma once
// Listeners of a value change (a slider's or an input field's), called in the
// order they were added. Listeners may add or remove listeners while called;
// changes take effect from the next invoke.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace nh {

template <typename T>
class ValueEvent {
public:
    using Listener = std::function<void(const T&)>;

    std::uint64_t addListener(Listener fn) {
        listeners_.emplace_back(nextId_, std::move(fn));
        return nextId_++;
    }
    void removeListener(std::uint64_t id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(const T& value) const {
        auto copy = listeners_;
        for (auto& [id, fn] : copy)
            if (fn) fn(value);
    }

private:
    std::vector<std::pair<std::uint64_t, Listener>> listeners_;
    std::uint64_t nextId_ = 1;
};

}  // namespace nh
