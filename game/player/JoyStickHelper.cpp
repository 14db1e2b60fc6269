#include "game/player/JoyStickHelper.h"

#include "engine/core/World.h"
#include "engine/ui/FixedJoystick.h"
#include "game/core/Ulti.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FixedTouchField.h"

namespace game {

void JoyStickHelper::onCreate() {
    FixedJoystick = world().findFirst<nh::FixedJoystick>();
    FixedTouchField = world().findFirst<game::FixedTouchField>();
}

void JoyStickHelper::onStart() {
    FirstPersonController = getComponent<game::FirstPersonController>();
    // Controls later in the scene than the player were not there when it was created.
    if (!FixedJoystick) FixedJoystick = world().findFirst<nh::FixedJoystick>();
    if (!FixedTouchField) FixedTouchField = world().findFirst<game::FixedTouchField>();
    Ulti::StartTick(*this, [this] { MyUpdate(); });
}

void JoyStickHelper::MyUpdate() {
    game::FirstPersonController* fpc = FirstPersonController.get();
    if (!fpc) return;
    if (const nh::FixedJoystick* j = FixedJoystick.get()) fpc->RunAxis = j->direction();
    if (const game::FixedTouchField* t = FixedTouchField.get()) fpc->m_MouseLook.LookMouse = t->TouchDist;
}

}  // namespace game
