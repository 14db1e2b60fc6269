// Each frame: advance the run (per frame, not per second), place the streak's
// end while it runs, then once the run is over dry it and, past a dryness of
// 0.2, fade it. The fade writes the amount from before its increment.
#include "game/audio_fx/WallDripper.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

void WallDripper::onStart() {
    nh::Renderer* r = getComponent<nh::Renderer>();
    rend = nh::Ref<nh::Renderer>(r);
    if (!r) {
        nh::log::warn("WallDripper on '{}': no renderer; the streak stays as it is", object().name());
        return;
    }
    mat_ = r->material();
    if (!mat_) {
        nh::log::warn("WallDripper on '{}': the renderer has no material; the streak stays as it is",
                      object().name());
        return;
    }
    dripSpeed = world().random().range(dripSpeed - 0.01f, dripSpeed + 0.01f);
}

void WallDripper::onUpdate() {
    if (!mat_) return;
    const float dt = world().time().deltaTime();

    if (speedArc < 90.f) speedArc += dripSpeed;
    if (!makeBloodDry) {
        const float t = std::clamp(std::sin(speedArc * std::numbers::pi_v<float> / 180.f), 0.f, 1.f);
        mat_->setFloat("_YOffset", yOffsetStartValue + (yOffsetEndValue - yOffsetStartValue) * t);
    }
    if (speedArc >= 90.f)
        makeBloodDry = true;
    else if (!makeBloodDry)
        return;

    if (bloodDryAmount < 1.f) {
        bloodDryAmount += autoDrySpeed * dt;
        mat_->setFloat("_BloodDrying", bloodDryAmount);
    }
    if (bloodDryAmount > 1.f) {
        bloodDryAmount = 1.f;
    } else if (bloodDryAmount < 0.f) {
        bloodDryAmount = 0.f;
        return;
    } else if (bloodDryAmount <= 0.2f) {
        return;
    }

    mat_->setFloat("_Fade", fadeAmount);
    if (fadeAmount >= 1.f) {
        // The streak's root goes; a streak placed at the root of its scene takes itself.
        nh::SceneObject* root = object().parent() ? object().parent() : &object();
        if (!root->destroying()) world().destroy(*root);
        return;
    }
    fadeAmount += fadeSpeed * dt;
}

}  // namespace game
