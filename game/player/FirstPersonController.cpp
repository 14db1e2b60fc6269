// Movement runs in physics steps, the look and the landing in frames. The inputs
// (RunAxis, the look's LookMouse) are written every frame by JoyStickHelper and
// read by the next physics step or frame.
//
// Step cycle: while the player moves under input, the cycle grows by the speed
// (plus the controller's speed) times the step length; each time it passes the
// next step mark a footstep sounds and the mark moves on by m_StepInterval. A
// landing puts the mark half a unit ahead.
#include "game/player/FirstPersonController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/routines/RoutineScheduler.h"

#include <utility>

namespace game {

namespace {
// A zero vector stays zero (a plain normalise would give NaN).
glm::vec3 normalizedOrZero(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.f);
}
glm::vec3 projectOnPlane(const glm::vec3& v, const glm::vec3& normal) {
    const float n2 = glm::dot(normal, normal);
    if (n2 < 1e-12f) return v;
    return v - normal * (glm::dot(v, normal) / n2);
}
}  // namespace

void FirstPersonController::onStart() {
    m_CharacterController = getComponent<nh::CharacterController>();
    nh::Camera* camera = object().getComponentInChildren<nh::Camera>();
    m_Camera = camera;
    if (camera) m_OriginalCameraPosition = camera->transform().localPosition();

    // Without a camera or a kick curve the start stops here (the error is logged):
    // no head bob, no sound source, no look; the player then stays where it is.
    if (!m_FovKick.Setup(camera)) return;
    m_HeadBob.Setup(camera->transform(), m_StepInterval);

    m_StepCycle = 0.f;
    m_NextStep = m_StepCycle / 2.f;
    m_Jumping = false;
    m_AudioSource = getComponent<nh::AudioSource>();

    m_MouseLook.Init(transform(), camera->transform());
    m_Started = true;
}

void FirstPersonController::onUpdate() {
    if (!m_Started) return;
    RotateView();

    if (!m_Jump) m_Jump = world().system<nh::Input>().getButtonDown("Jump") || world().system<nh::InputBindings>().down("Jump");

    nh::CharacterController* cc = m_CharacterController.get();
    const bool grounded = cc && cc->isGrounded();
    if (!m_PreviouslyGrounded && grounded) {
        nh::startRoutine(*this, m_JumpBob.DoBobCycle());
        PlayLandingSound();
        m_MoveDir.y = 0.f;
        m_Jumping = false;
    }
    if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0.f;  // walked off an edge

    m_PreviouslyGrounded = grounded;
}

void FirstPersonController::PlayLandingSound() {
    if (nh::AudioSource* src = m_AudioSource.get()) {
        src->clip = m_LandSound;
        src->Play();
    }
    m_NextStep = m_StepCycle + .5f;
}

void FirstPersonController::onFixedUpdate() {
    if (!m_Started) return;
    nh::CharacterController* cc = m_CharacterController.get();
    if (!cc) return;
    const float dt = world().time().fixedDeltaTime();

    float speed = 0.f;
    GetInput(speed);

    glm::vec3 desiredMove = transform().forward() * m_Input.y + transform().right() * m_Input.x;

    // The surface below decides the slope the move follows. Standing still there is
    // no move to bend, so the cast is left out.
    nh::RaycastHit hitInfo;
    if (desiredMove != glm::vec3(0.f) &&
        nh::Physics::SphereCast(transform().position(), cc->radius, {0.f, -1.f, 0.f}, hitInfo, cc->height / 2.f,
                                nh::LayerMask::everything(), nh::QueryTriggers::Ignore)) {
        desiredMove = projectOnPlane(desiredMove, hitInfo.normal);
    }
    desiredMove = normalizedOrZero(desiredMove);

    m_MoveDir.x = desiredMove.x * speed;
    m_MoveDir.z = desiredMove.z * speed;

    if (cc->isGrounded()) {
        m_MoveDir.y = -m_StickToGroundForce;
        if (m_Jump) {
            m_MoveDir.y = m_JumpSpeed;
            PlayJumpSound();
            m_Jump = false;
            m_Jumping = true;
        }
    } else {
        m_MoveDir += nh::Physics::gravity() * m_GravityMultiplier * dt;
    }
    m_CollisionFlags = cc->Move(m_MoveDir * dt);

    ProgressStepCycle(speed);
    UpdateCameraPosition(speed);

    m_MouseLook.UpdateCursorLock();
}

void FirstPersonController::PlayJumpSound() {
    if (nh::AudioSource* src = m_AudioSource.get()) {
        src->clip = m_JumpSound;
        src->Play();
    }
}

void FirstPersonController::ProgressStepCycle(float speed) {
    const nh::CharacterController* cc = m_CharacterController.get();
    const glm::vec3 velocity = cc ? cc->velocity() : glm::vec3(0.f);
    if (glm::dot(velocity, velocity) > 0.f && (m_Input.x != 0.f || m_Input.y != 0.f)) {
        m_StepCycle += (glm::length(velocity) + (speed * (m_IsWalking ? 1.f : m_RunstepLenghten))) *
                       world().time().fixedDeltaTime();
    }
    if (!(m_StepCycle > m_NextStep)) return;
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

void FirstPersonController::PlayFootStepAudio() {
    const nh::CharacterController* cc = m_CharacterController.get();
    if (!cc || !cc->isGrounded()) return;
    // Slot 0 holds the clip played last, so it is never picked twice in a row.
    if (m_FootstepSounds.size() < 2) return;
    const int n = world().random().range(1, static_cast<int>(m_FootstepSounds.size()));
    if (nh::AudioSource* src = m_AudioSource.get()) src->PlayOneShot(m_FootstepSounds[n]);
    std::swap(m_FootstepSounds[n], m_FootstepSounds[0]);
}

void FirstPersonController::UpdateCameraPosition(float speed) {
    if (!m_UseHeadBob) return;
    nh::Camera* camera = m_Camera.get();
    const nh::CharacterController* cc = m_CharacterController.get();
    if (!camera || !cc) return;
    nh::Transform& cam = camera->transform();
    const float moving = glm::length(cc->velocity());
    glm::vec3 newCameraPosition;
    if (moving > 0.f && cc->isGrounded()) {
        cam.setLocalPosition(m_HeadBob.DoHeadBob(moving + (speed * (m_IsWalking ? 1.f : m_RunstepLenghten)),
                                                 world().time().fixedDeltaTime()));
        newCameraPosition = cam.localPosition();
        newCameraPosition.y = cam.localPosition().y - m_JumpBob.Offset();
    } else {
        newCameraPosition = cam.localPosition();
        newCameraPosition.y = m_OriginalCameraPosition.y - m_JumpBob.Offset();
    }
    cam.setLocalPosition(newCameraPosition);
}

void FirstPersonController::GetInput(float& speed) {
    const float horizontal = RunAxis.x;
    const float vertical = RunAxis.y;

    const bool waswalking = m_IsWalking;
    // Running needs a keyboard: on a touch screen the player always walks.
    // Run and its second control (Left and Right Shift, the triggers, unless rebound).
    m_IsWalking = !world().system<nh::InputBindings>().held("Run") && !world().system<nh::InputBindings>().held("Run Too");

    speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
    m_Input = glm::vec2(horizontal, vertical);
    if (glm::dot(m_Input, m_Input) > 1.f) m_Input = glm::normalize(m_Input);

    const nh::CharacterController* cc = m_CharacterController.get();
    const glm::vec3 velocity = cc ? cc->velocity() : glm::vec3(0.f);
    if (m_IsWalking != waswalking && m_UseFovKick && glm::dot(velocity, velocity) > 0.f) {
        // The kick runs on the shared runner, not tied to this component; what this
        // component runs itself (a jump bob under way) stops.
        nh::RoutineScheduler& scheduler = world().system<nh::RoutineScheduler>();
        scheduler.stopAll(*this);
        scheduler.startShared(!m_IsWalking ? m_FovKick.FOVKickUp() : m_FovKick.FOVKickDown(), this);
    }
}

void FirstPersonController::RotateView() {
    if (nh::Camera* camera = m_Camera.get()) m_MouseLook.LookRotation(transform(), camera->transform());
}

void FirstPersonController::onControllerHit(const nh::ControllerHit& hit) {
    // Standing on something pushes nothing.
    if (m_CollisionFlags == nh::CollisionFlags::Below) return;
    auto* collider = dynamic_cast<nh::Collider*>(hit.collider);
    nh::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
    if (!body || body->isKinematic) return;
    // The move being made, not the last one's velocity: walked into head-on, a crate
    // stopped the last move too, and a push with that speed would never move it.
    body->AddForceAtPosition(hit.moveVelocity * 0.1f, hit.point, nh::ForceMode::Impulse);
}

}  // namespace game
