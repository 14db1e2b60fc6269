#include "game/core/GameController.h"

#include "engine/core/World.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/render/RenderSettings.h"
#include "game/player/FixedTouchField.h"

namespace game {

void GameController::onCreate() {
    world().system<nh::RenderSettings>().setFog(true);
    fixedJoystick = world().findFirst<nh::FixedJoystick>();
    touchField = world().findFirst<FixedTouchField>();
}

// Objects of a scene are created one after another, so a control that comes later
// in the scene is not there yet when this one is created: look again at the start.
void GameController::onStart() {
    if (!fixedJoystick) fixedJoystick = world().findFirst<nh::FixedJoystick>();
    if (!touchField) touchField = world().findFirst<FixedTouchField>();
}

void GameController::HideState() { playerState = PlayerState::Hiding; }

void GameController::NormalSate() { playerState = PlayerState::Normal; }

void GameController::SwichState() {
    if (playerState.value() == PlayerState::Hiding) {
        playerState = PlayerState::Normal;
        FixedJoystick(true);
        if (FixedTouchField* t = touchField.get()) t->setEnabled(true);
    } else if (playerState.value() == PlayerState::Normal) {
        playerState = PlayerState::Hiding;
        FixedJoystick(false);
        if (FixedTouchField* t = touchField.get()) t->setEnabled(false);
    }
}

void GameController::PauseGame() {
    world().time().setTimeScale(0.f);
    isPaused = true;
}

void GameController::ResumeGame() {
    world().time().setTimeScale(1.f);
    isPaused = false;
}

void GameController::FixedJoystick(bool b) {
    if (nh::FixedJoystick* j = fixedJoystick.get()) j->setEnabled(b);
}

void GameController::ResetStatics() {
    playerState.setSilently(PlayerState::Normal);
    isPaused.setSilently(false);
}

}  // namespace game
