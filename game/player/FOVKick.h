#pragma once
// The field-of-view kick: widens the camera's view a little as the player starts
// running and narrows it back as the player walks again.
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/routines/Routine.h"

namespace nh {
class Camera;
}

namespace game {

class FOVKick {
public:
    nh::Ref<nh::Camera> Camera;
    float originalFov = 0.f;
    float FOVIncrease = 3.f;     // degrees
    float TimeToIncrease = 1.f;  // seconds
    float TimeToDecrease = 1.f;  // seconds
    nh::math::AnimationCurve IncreaseCurve;  // required; a kick has no shape without it

    // Checks the camera and the curve, then remembers the camera's field of view.
    // False, with an error in the log, when either is missing.
    bool Setup(nh::Camera* camera);

    nh::Routine FOVKickUp();
    nh::Routine FOVKickDown();

    static constexpr const char* kNoCamera = "FOVKick camera is null, please supply the camera to the constructor";
    static constexpr const char* kNoCurve =
        "FOVKick Increase curve is null, please define the curve for the field of view kicks";

private:
    float ReachedShare() const;
};

}  // namespace game
