#pragma once
// The head bob: moves the camera along a curve, sideways and up and down, as the
// player walks; faster walking moves it through the cycle faster.
#include "engine/math/AnimationCurve.h"

#include <glm/glm.hpp>

namespace nh {
class Transform;
}

namespace game {

class CurveControlledBob {
public:
    float HorizontalBobRange = 0.33f;
    float VerticalBobRange = 0.33f;
    nh::math::AnimationCurve Bobcurve = DefaultCurve();
    float VerticaltoHorizontalRatio = 1.f;

    void Setup(const nh::Transform& camera, float bobBaseInterval);
    // The camera's local position for this step; `deltaTime` is the step's length.
    glm::vec3 DoHeadBob(float speed, float deltaTime);

    static nh::math::AnimationCurve DefaultCurve();

    float m_CyclePositionX = 0.f;
    float m_CyclePositionY = 0.f;
    float m_BobBaseInterval = 0.f;
    glm::vec3 m_OriginalCameraPosition{0.f};
    float m_Time = 0.f;  // the cycle length: the time of the curve's last key
};

}  // namespace game
