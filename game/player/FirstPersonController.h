#pragma once
// The first-person character: moves the capsule character controller with gravity,
// keeps it on the ground, plays footsteps on a step cycle, bobs the camera and
// kicks its field of view, and turns body and camera through its MouseLook.
//
// Disabling the component is how other parts freeze the player (death, the keypad
// screen); while it is disabled nothing moves or turns the player.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsCommon.h"
#include "game/player/CurveControlledBob.h"
#include "game/player/FOVKick.h"
#include "game/player/LerpControlledBob.h"
#include "game/player/MouseLook.h"

#include <glm/glm.hpp>

#include <vector>

namespace nh {
class AudioSource;
class Camera;
class CharacterController;
}  // namespace nh

namespace game {

class FirstPersonController : public nh::Component {
public:
    bool m_IsWalking = true;
    float m_WalkSpeed = 5.f;
    float m_RunSpeed = 10.f;
    float m_RunstepLenghten = 0.7f;
    float m_JumpSpeed = 10.f;
    float m_StickToGroundForce = 10.f;
    float m_GravityMultiplier = 2.f;
    MouseLook m_MouseLook;
    bool m_UseFovKick = true;
    FOVKick m_FovKick;
    bool m_UseHeadBob = true;
    CurveControlledBob m_HeadBob;
    LerpControlledBob m_JumpBob;
    float m_StepInterval = 5.f;
    std::vector<nh::ClipRef> m_FootstepSounds;
    nh::ClipRef m_JumpSound;
    nh::ClipRef m_LandSound;

    nh::Ref<nh::Camera> m_Camera;
    bool m_Jump = false;
    glm::vec2 m_Input{0.f};
    glm::vec3 m_MoveDir{0.f};
    nh::Ref<nh::CharacterController> m_CharacterController;
    nh::CollisionFlags m_CollisionFlags = nh::CollisionFlags::None;  // sides touched by the last move
    bool m_PreviouslyGrounded = false;
    glm::vec3 m_OriginalCameraPosition{0.f};
    float m_StepCycle = 0.f;
    float m_NextStep = 0.f;
    bool m_Jumping = false;
    nh::Ref<nh::AudioSource> m_AudioSource;

    glm::vec2 RunAxis{0.f};  // movement input: x right, y forward, each -1..1

    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;
    void onControllerHit(const nh::ControllerHit& hit) override;

    // The start stopped at the field-of-view kick's setup (a missing camera or curve).
    bool setupFailed() const { return !m_Started; }

private:
    void PlayLandingSound();
    void PlayJumpSound();
    void ProgressStepCycle(float speed);
    void PlayFootStepAudio();
    void UpdateCameraPosition(float speed);
    void GetInput(float& speed);
    void RotateView();

    bool m_Started = false;
};

}  // namespace game
