/*
 * Moves floats toward their targets, one step per onTweens() call. to() puts a State in the list
 * and shares it with the returned handle, so easing, time and completion settings made through the
 * handle reach the queued tween. Killing only marks the state done; onTweens() skips such entries
 * and erases them after its loop, which keeps indices valid while callbacks run.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <exception>

namespace nh {

struct Tween::State {
    std::shared_ptr<LifeToken> owner;
    // Tells a tween made without an owner, which needs no life check, from one whose owner's token
    // is missing or dead.
    bool owned = false;
    std::function<float()> get;
    std::function<void(float)> set;
    std::function<void()> complete;
    float from = 0.f;
    float target = 0.f;
    float duration = 0.f;
    float elapsed = 0.f;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    bool begun = false;
    bool done = false;
};

float applyEase(Ease e, float t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        // The two halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::OutQuad: return t * (2.f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
    }
    return t;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (state_) state_->complete = std::move(fn);
    return *this;
}
Tween& Tween::setEase(Ease e) {
    if (state_) state_->ease = e;
    return *this;
}
Tween& Tween::setUnscaled(bool u) {
    if (state_) state_->unscaled = u;
    return *this;
}
void Tween::kill() {
    if (state_) state_->done = true;
}
bool Tween::active() const { return state_ && !state_->done; }

Tween TweenSystem::to(const Trackable* owner, std::function<float()> get, std::function<void(float)> set, float target,
                      float duration) {
    auto s = std::make_shared<Tween::State>();
    s->owner = owner ? owner->lifeToken() : nullptr;
    s->owned = owner != nullptr;
    s->get = std::move(get);
    s->set = std::move(set);
    s->target = target;
    s->duration = duration;
    tweens_.push_back(s);
    return Tween(s);
}

void TweenSystem::killAll(const Trackable* owner) {
    for (auto& t : tweens_)
        if (t->owner == owner->lifeToken()) t->done = true;
}

std::size_t TweenSystem::count() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->done; }));
}

void TweenSystem::onTweens(World& world) {
    // Callbacks may add tweens; fixing the count here leaves those for the next pass.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Copy the pointer, not a reference: a callback that calls to() can reallocate the vector.
        auto s = tweens_[i];
        if (s->done) continue;
        if (s->owned && !(s->owner && s->owner->alive)) {
            s->done = true;
            continue;
        }
        try {
            if (!s->begun) {
                // The first pass reads the start value and adds no time, so the delay before it
                // does not count.
                s->begun = true;
                s->from = s->get ? s->get() : 0.f;
            } else {
                s->elapsed += s->unscaled ? world.time().unscaledDeltaTime() : world.time().deltaTime();
            }
            // Linear from 2 to 10 over 4 seconds: elapsed 1 gives t = 0.25 and writes 4. The
            // duration test also avoids dividing by zero.
            const float t = s->duration <= 0.f ? 1.f : std::min(1.f, s->elapsed / s->duration);
            s->set(s->from + (s->target - s->from) * applyEase(s->ease, t));
            if (t >= 1.f) {
                // Marked before the callback, so active() is already false inside it.
                s->done = true;
                if (s->complete) s->complete();
            }
        } catch (const std::exception& e) {
            s->done = true;
            log::error("Tween failed: {}", e.what());
        } catch (...) {
            s->done = true;
            log::error("Tween failed");
        }
    }
    std::erase_if(tweens_, [](auto& t) { return t->done; });
}

}  // namespace nh
