#pragma once
// A walking and running speed pair of the clown for one difficulty mode.

namespace game {

struct Jollock {
    float walkSpeed = 0.f;
    float runSpeed = 0.f;

    constexpr Jollock() = default;
    constexpr Jollock(float w, float r) : walkSpeed(w), runSpeed(r) {}
};

}  // namespace game
