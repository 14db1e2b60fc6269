#pragma once
// A filter that passes each value only the first time its subscription sees it.
// Each subscription keeps its own memory of the values it has passed.
#include "engine/reactive/Observable.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace nh {

template <typename T>
class Distinct {
public:
    explicit Distinct(Observable<T>& source) : source_(&source) {}

    Subscription subscribe(const Trackable* owner, std::function<void(const T&)> fn) {
        auto seen = std::make_shared<std::vector<T>>();
        return source_->subscribe(owner, [seen, fn = std::move(fn)](const T& v) {
            if (std::find(seen->begin(), seen->end(), v) != seen->end()) return;
            seen->push_back(v);
            fn(v);
        });
    }

private:
    Observable<T>* source_;
};

template <typename T>
Distinct<T> distinct(Observable<T>& source) {
    return Distinct<T>(source);
}

}  // namespace nh
