#pragma once
// Turns the player's body left and right and the camera up and down from the
// per-frame look input (pixels of drag), and keeps the mouse cursor in the window.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace nh {
class Transform;
}

namespace game {

class MouseLook {
public:
    // Degrees of turn per pixel of look input; shared by every scene.
    static inline float XSensitivity = 0.2f;
    static inline float YSensitivity = 0.2f;

    bool clampVerticalRotation = true;
    float MinimumX = -90.f;
    float MaximumX = 90.f;
    bool smooth = false;
    float smoothTime = 5.f;
    bool lockCursor = true;

    glm::quat m_CharacterTargetRot{1.f, 0.f, 0.f, 0.f};
    glm::quat m_CameraTargetRot{1.f, 0.f, 0.f, 0.f};
    bool m_cursorIsLocked = true;

    glm::vec2 LookMouse{0.f};  // this frame's look input: x right, y up

    void Init(nh::Transform& character, nh::Transform& camera);
    void LookRotation(nh::Transform& character, nh::Transform& camera);
    void SetCursorLock(bool value);
    void UpdateCursorLock();

    static void ResetStatics() { XSensitivity = YSensitivity = 0.2f; }

private:
    glm::quat ClampRotationAroundXAxis(glm::quat q) const;
    void InternalLockUpdate();
};

}  // namespace game
