/*
 * Moves the field of view along one curve, a step per frame, around the resting value that Setup
 * stored. Both routines start from the share already reached, so a kick can take over from one cut
 * short.
 */
#include "game/player/FOVKick.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace game {

bool FOVKick::Setup(nh::Camera* camera) {
    if (!camera) {
        nh::log::error(kNoCamera);
        return false;
    }
    // Both checks come before any assignment, so a failed Setup leaves the fields unchanged.
    if (IncreaseCurve.empty()) {
        nh::log::error(kNoCurve);
        return false;
    }
    Camera = camera;
    originalFov = camera->fieldOfView;
    return true;
}

float FOVKick::ReachedShare() const {
    const nh::Camera* cam = Camera.get();
    if (!cam || FOVIncrease == 0.f) return 0.f;
    // With a resting view of 60, an increase of 3 and a current view of 61.5, the share is 0.5.
    return std::abs((cam->fieldOfView - originalFov) / FOVIncrease);
}

nh::Routine FOVKick::FOVKickUp() {
    float t = ReachedShare();
    while (t < TimeToIncrease) {
        // The camera may go while the routine waits, so the handle is read again on each pass.
        nh::Camera* cam = Camera.get();
        if (!cam) co_return;
        cam->fieldOfView = originalFov + IncreaseCurve(t / TimeToIncrease) * FOVIncrease;
        t += nh::world().time().deltaTime();
        co_yield nh::Wait::endOfFrame();
    }
}

nh::Routine FOVKick::FOVKickDown() {
    float t = ReachedShare();
    while (t > 0.f) {
        nh::Camera* cam = Camera.get();
        if (!cam) co_return;
        cam->fieldOfView = originalFov + IncreaseCurve(t / TimeToDecrease) * FOVIncrease;
        t -= nh::world().time().deltaTime();
        co_yield nh::Wait::endOfFrame();
    }
    // The last pass still had t above zero; this sets the exact resting value.
    if (nh::Camera* cam = Camera.get()) cam->fieldOfView = originalFov;
}

}  // namespace game
