/*
 * Samples one curve at two cycle positions and adds the scaled results to the camera's resting
 * position. Setup must run first, as it supplies that position, the interval and the cycle length.
 */
#include "game/player/CurveControlledBob.h"

#include "engine/core/Transform.h"

namespace game {

nh::math::AnimationCurve CurveControlledBob::DefaultCurve() {
    return nh::math::AnimationCurve::smooth({{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}, {1.5f, -1.f}, {2.f, 0.f}});
}

void CurveControlledBob::Setup(const nh::Transform& camera, float bobBaseInterval) {
    m_BobBaseInterval = bobBaseInterval;
    m_OriginalCameraPosition = camera.localPosition();
    m_Time = Bobcurve.lastKeyTime();
}

glm::vec3 CurveControlledBob::DoHeadBob(float speed, float deltaTime) {
    const float x = m_OriginalCameraPosition.x + Bobcurve(m_CyclePositionX) * HorizontalBobRange;
    const float y = m_OriginalCameraPosition.y + Bobcurve(m_CyclePositionY) * VerticalBobRange;

    // Without an interval the cycle cannot advance (it would turn into infinity or NaN).
    if (m_BobBaseInterval > 0.f) {
        // With speed 5, a step of 0.02 s and an interval of 5, the position grows by 0.02.
        m_CyclePositionX += speed * deltaTime / m_BobBaseInterval;
        m_CyclePositionY += speed * deltaTime / m_BobBaseInterval * VerticaltoHorizontalRatio;
    }
    // Subtracting the length keeps the overshoot: in a cycle of 2, 2.01 becomes 0.01.
    if (m_CyclePositionX > m_Time) m_CyclePositionX -= m_Time;
    if (m_CyclePositionY > m_Time) m_CyclePositionY -= m_Time;

    return {x, y, 0.f};
}

}  // namespace game
