#pragma once
// Tweens: a float driven from its current value to a target over a duration, on
// game time (standing still at time scale 0) unless made unscaled. A tween whose
// owner is destroyed ends silently; kill() ends one without its completion call.
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nh {

class World;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

float applyEase(Ease ease, float t);

class TweenSystem;

// Handle to a running tween.
class Tween {
public:
    Tween& onComplete(std::function<void()> fn);
    Tween& setEase(Ease e);
    Tween& setUnscaled(bool unscaled = true);
    void kill();
    bool active() const;

private:
    friend class TweenSystem;
    struct State;
    explicit Tween(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;

public:
    Tween() = default;
};

class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(World& world) : world_(&world) {}
    SystemOrder order() const override { return SystemOrder::TweenSystem; }

    // Tweens the value read by `get` to `target` over `duration` seconds, writing it with `set`.
    // The start value is read on the first update. A duration of 0 or less completes on the first update.
    Tween to(const Trackable* owner, std::function<float()> get, std::function<void(float)> set, float target,
             float duration);
    void killAll(const Trackable* owner);
    std::size_t count() const;

    void onTweens(World& world) override;

private:
    World* world_;
    std::vector<std::shared_ptr<Tween::State>> tweens_;
};

}  // namespace nh
