// Each frame, in this order: spread, slow the spread, fade (once the spread is
// nearly over), fade the depth effect, write the depths. The fade writes the
// amount from before its increment, so the shader sees the material's own value
// on the first fading frame.
#include "game/audio_fx/BloodPoolControl.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace game {

void BloodPoolControl::onStart() {
    nh::Renderer* r = getComponent<nh::Renderer>();
    rend = nh::Ref<nh::Renderer>(r);
    if (!r) {
        nh::log::warn("BloodPoolControl on '{}': no renderer; the pool stays as it is", object().name());
        return;
    }
    mat_ = r->material();
    if (!mat_) {
        nh::log::warn("BloodPoolControl on '{}': the renderer has no material; the pool stays as it is",
                      object().name());
        return;
    }
    size = mat_->getFloat("_MeshScale");
    depth1 = mat_->getFloat("_Depth1");
    depth2 = mat_->getFloat("_Depth2");
    fadeAmount = mat_->getFloat("_Fade");
}

void BloodPoolControl::onUpdate() {
    if (!mat_) return;
    const float dt = world().time().deltaTime();

    size += spreadRate * dt;
    mat_->setFloat("_MeshScale", size);

    const float r = spreadRate - spreadDecay * dt;
    spreadRate = r < 0.02f ? 0.f : r;

    if (fadeAndDestory && spreadRate < 0.1f) {
        mat_->setFloat("_Fade", fadeAmount);
        fadeAmount += fadeSpeed * dt;
        if (fadeAmount >= 1.f && !object().destroying()) world().destroy(object());
    }

    const float d = DepthFXAmount - DepthFXFadeRate * dt;
    DepthFXAmount = d < 0.02f ? 0.f : d;
    mat_->setFloat("_Depth1", DepthFXAmount * depth1);
    mat_->setFloat("_Depth2", DepthFXAmount * depth2);
}

}  // namespace game
