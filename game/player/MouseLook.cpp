// The look input is a per-frame pixel delta and is deliberately not scaled by the
// frame time: the same finger travel turns the view by the same angle at any frame
// rate.
#include "game/player/MouseLook.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Rotations.h"

#include <cmath>

namespace game {

void MouseLook::Init(nh::Transform& character, nh::Transform& camera) {
    m_CharacterTargetRot = character.localRotation();
    m_CameraTargetRot = camera.localRotation();
}

void MouseLook::LookRotation(nh::Transform& character, nh::Transform& camera) {
    const float yRot = LookMouse.x * XSensitivity;
    const float xRot = LookMouse.y * YSensitivity;

    m_CharacterTargetRot = m_CharacterTargetRot * nh::math::angleAxis(yRot, {0.f, 1.f, 0.f});
    m_CameraTargetRot = m_CameraTargetRot * nh::math::angleAxis(-xRot, {1.f, 0.f, 0.f});

    if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);

    if (smooth) {
        const float t = smoothTime * character.object().world().time().deltaTime();
        character.setLocalRotation(nh::math::slerp(character.localRotation(), m_CharacterTargetRot, t));
        camera.setLocalRotation(nh::math::slerp(camera.localRotation(), m_CameraTargetRot, t));
    } else {
        character.setLocalRotation(m_CharacterTargetRot);
        camera.setLocalRotation(m_CameraTargetRot);
    }

    UpdateCursorLock();
}

void MouseLook::SetCursorLock(bool value) {
    lockCursor = value;
    if (!lockCursor) {
        nh::Input& input = nh::world().system<nh::Input>();
        input.setCursorLockState(nh::CursorLockMode::None);
        input.setCursorVisible(true);
    }
}

void MouseLook::UpdateCursorLock() {
    if (lockCursor) InternalLockUpdate();
}

void MouseLook::InternalLockUpdate() {
    nh::Input& input = nh::world().system<nh::Input>();
    if (input.getKeyUp("escape")) m_cursorIsLocked = false;
    else if (input.getMouseButtonUp(0)) m_cursorIsLocked = true;

    // Confined rather than pinned: the look on a mouse build follows the pointer's
    // travel across the touch field, so the pointer must keep moving.
    if (m_cursorIsLocked) {
        input.setCursorLockState(nh::CursorLockMode::Confined);
        input.setCursorVisible(false);
    } else {
        input.setCursorLockState(nh::CursorLockMode::None);
        input.setCursorVisible(true);
    }
}

glm::quat MouseLook::ClampRotationAroundXAxis(glm::quat q) const {
    // A camera turned half way round about y has w = 0; there is no pitch to read.
    if (std::abs(q.w) < 1e-6f) return q;
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.f;

    float angleX = 2.f * glm::degrees(std::atan(q.x));
    angleX = glm::clamp(angleX, MinimumX, MaximumX);
    q.x = std::tan(0.5f * glm::radians(angleX));
    return glm::normalize(q);
}

}  // namespace game
