/*
 * Animates a figure made of separate parts by calculation. Each frame it derives walking speed,
 * gaze and lunge from positions, smooths them, and turns six parts accordingly. onStart has to run
 * first, since it records the rest pose on which each later pose is built. The smoothed values and
 * phases carry over between frames.
 */
#include "game/story/ClownAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

glm::quat aboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat aboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// Moves `value` toward `target` at a rate per second, frame-rate independent.
float approach(float value, float target, float rate, float dt) {
    // The cap at 1 stops a long frame from overshooting: rate 8 with dt 0.2 gives 1.6, so the
    // value lands on the target. With dt 0.05 it covers 0.4 of the gap.
    return value + (target - value) * std::min(1.f, rate * dt);
}

// Walks up the parents; root counts as part of itself, and a null object gives false.
bool isPartOf(const nh::SceneObject* o, const nh::SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

}  // namespace

void ClownAnimation::onStart() {
    // This order fixes the indices into rest_ that the pose calls use, from head 0 to rightLeg 5.
    nh::SceneObject* parts[6] = {head.get(), body.get(), leftArm.get(), rightArm.get(), leftLeg.get(), rightLeg.get()};
    for (int i = 0; i < 6; ++i)
        if (parts[i]) rest_[i] = {parts[i]->transform().localRotation(), parts[i]->transform().localScale()};
    last_ = transform().position();
    started_ = true;
}

void ClownAnimation::onUpdate() {
    const float dt = world().time().deltaTime();
    // Speed is divided by dt below. A skipped frame also leaves last_ alone, so movement during it
    // counts in the next one.
    if (!started_ || dt <= 0.f) return;
    const glm::vec3 pos = transform().position();
    glm::vec3 moved = pos - last_;
    // Height is ignored, so falling or being lifted does not drive the legs.
    moved.y = 0.f;
    last_ = pos;
    speed_ = approach(speed_, glm::length(moved) / dt, 8.f, dt);
    // Travelling one strideLength advances the phase by a full turn. strideLength must not be 0.
    phase_ = std::fmod(phase_ + speed_ * dt / strideLength * 6.2831853f, 6.2831853f);
    breath_ = std::fmod(breath_ + dt * 2.2f, 6.2831853f);

    // The player: where he is, whether he is in sight and within reach.
    float targetYaw = 0.f;
    bool inReach = false;
    nh::SceneObject* player = world().findObjectWithTag("Player");
    if (player && head) {
        const glm::vec3 eye = head->transform().position();
        const glm::vec3 to = player->transform().position() - eye;
        const float dist = glm::length(to);
        // Distance alone decides the lunge; a blocked view affects only the gaze.
        inReach = dist < reach;
        if (dist > 0.01f && dist < lookDistance) {
            nh::RaycastHit hit;
            // The ray starts at the head and ends at the player, so hits on the clown's own parts
            // or the player's do not count as blocking.
            const bool blocked = nh::Physics::Raycast(eye, to / dist, hit, dist, nh::LayerMask::everything(),
                                                      nh::QueryTriggers::Ignore) &&
                                 !isPartOf(hit.object, player) && !isPartOf(hit.object, &object());
            if (!blocked) {
                // In the clown's own frame, atan2(x, z) is 0 straight ahead on +z and 90 degrees
                // towards +x; the head stops at 75 either way.
                const glm::vec3 local = glm::inverse(transform().rotation()) * to;
                targetYaw = std::clamp(glm::degrees(std::atan2(local.x, local.z)), -75.f, 75.f);
            }
        }
    }
    headYaw_ = approach(headYaw_, targetYaw, 5.f, dt);
    // Rises at rate 10 but falls at 3, so he lunges faster than he recovers.
    lunge_ = approach(lunge_, inReach ? 1.f : 0.f, inReach ? 10.f : 3.f, dt);

    // The swing reaches its full 38 degrees at speed 3; at 1.5 it is 19.
    const float swing = std::clamp(speed_ / 3.f, 0.f, 1.f) * 38.f;
    const float s = std::sin(phase_);
    auto pose = [&](const nh::Ref<nh::SceneObject>& part, int i, const glm::quat& q) {
        // Built on the rest rotation, not the current one, so turns do not add up over frames.
        if (nh::SceneObject* o = part.get()) o->transform().setLocalRotation(rest_[i].rotation * q);
    };
    pose(head, 0, aboutY(headYaw_));
    pose(body, 1, aboutX(6.f * lunge_));
    // Arms swing against the legs; in the lunge both reach forward.
    pose(leftArm, 2, aboutX(swing * 0.8f * s * (1.f - lunge_) - 85.f * lunge_));
    // Without a lunge the arms swing up to 30.4 degrees (38 * 0.8); at full lunge the swing is
    // gone and both stand at -85.
    pose(rightArm, 3, aboutX(-swing * 0.8f * s * (1.f - lunge_) - 85.f * lunge_));
    pose(leftLeg, 4, aboutX(-swing * s));
    pose(rightLeg, 5, aboutX(swing * s));
    // Breathing shows most while he stands.
    if (nh::SceneObject* b = body.get()) {
        // The depth is 0.032 at rest and falls to 0.012 from speed 1 on. Scaling starts from the
        // rest scale, so the body does not drift in size.
        const float depth = 0.012f + 0.02f * (1.f - std::clamp(speed_, 0.f, 1.f));
        glm::vec3 sc = rest_[1].scale;
        sc.x *= 1.f + depth * std::sin(breath_);
        sc.z *= 1.f + depth * std::sin(breath_);
        b->transform().setLocalScale(sc);
    }
}

}  // namespace game
