// The turn towards the clown (this component's frame tick) and the fall (a routine
// on the shared runner) run in the same frames; the turn writes the world rotation,
// the fall the local one, and whichever runs later in a frame wins.
//
// The fall starts from the player's actual local rotation when it begins, so the
// view tips over from where it faces instead of snapping to the world's forward
// axis first.
#include "game/player/PlayerDie.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Euler.h"
#include "engine/math/Rotations.h"
#include "game/core/StaticIndexOfJollock.h"
#include "game/core/Ulti.h"
#include "game/monetization/AnalyticsManager.h"
#include "game/player/FirstPersonController.h"
#include "game/player/KillerClown.h"
#include "game/player/ListBloodImage.h"

namespace game {

void PlayerDie::onStart() {
    characterController = getComponent<FirstPersonController>();
    Ulti::StartTick(*this, [this] { MyUpdate(); });
    originPos = transform().position();
    originQuaternion = transform().rotation();
}

void PlayerDie::OnDie() {
    playerLives = playerLives - 1;
    caught_ = true;
    world().system<nh::Input>().rumble(0.8f, 0.4f);  // felt on a gamepad

    if (ListBloodImage* blood = world().findFirst<ListBloodImage>()) blood->OnHit();
    else nh::log::warn("PlayerDie: no ListBloodImage in the scene; the fall will not start");

    if (FirstPersonController* c = characterController.get()) c->setEnabled(false);

    KillerClown* clown = world().findFirst<KillerClown>();
    target = clown ? &clown->object() : nullptr;
    isRotating = true;

    AnalyticsManager::DieEvent();
}

void PlayerDie::MyUpdate() {
    if (!isRotating) return;
    const nh::SceneObject* t = target.get();
    if (!t) return;  // no clown to face

    const glm::quat goal = Target(t->transform());
    nh::Transform& self = transform();
    if (nh::math::angleBetween(self.rotation(), goal) < 1.f) isRotating = false;  // this frame still turns
    self.setRotation(nh::math::rotateTowards(self.rotation(), goal, speedRotate * world().time().deltaTime()));
}

glm::quat PlayerDie::Target(const nh::Transform& targetTransform) const {
    glm::vec3 direction = targetTransform.position() - transform().position();
    direction.y = 0.f;
    return nh::math::lookRotation(direction, {0.f, 1.f, 0.f});
}

nh::Routine PlayerDie::ToggleDoorCoroutine_Rotation() {
    float elapsed = 0.f;
    const glm::quat start = transform().localRotation();
    const glm::quat end = nh::math::fromEuler(ToRotation);
    while (elapsed < LerpDuration) {
        // The last step applies a share below 1: the fall stops just short of the end.
        transform().setLocalRotation(nh::math::slerp(start, end, elapsed / LerpDuration));
        elapsed += world().time().deltaTime();
        co_yield nh::Wait::frame();
    }
    isDead = true;
}

void PlayerDie::ResetPosition() {
    caught_ = false;
    transform().setPositionAndRotation(originPos, originQuaternion);
    if (FirstPersonController* c = characterController.get()) c->setEnabled(true);
}

void PlayerDie::SetLiveMode() {
    const int mode = StaticIndexOfJollock::modeGame;
    if (mode >= 0 && mode <= 3) playerLives = kLivesPerMode[mode];
}

}  // namespace game
