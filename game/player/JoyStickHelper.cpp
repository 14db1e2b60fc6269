/*
 * Gathers movement and look input in a tick started from onStart and writes both into the
 * FirstPersonController on the same object. Movement has one source at a time, with the on-screen
 * joystick first, whereas the look is a sum of drag, mouse and stick. Both results overwrite the
 * previous frame's values, so input that stops also stops its effect.
 */
#include "game/player/JoyStickHelper.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/FixedJoystick.h"
#include "game/core/GameSettings.h"
#include "game/player/MouseLook.h"
#include "game/core/Ulti.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FixedTouchField.h"

#include <algorithm>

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

glm::vec2 JoyStickHelper::WithoutDeadZone(glm::vec2 stick, float deadZone) {
    const float len = glm::length(stick);
    // A centred stick leaves here, so the division by len below never meets zero.
    if (len <= deadZone || len <= 0.f) return glm::vec2(0.f);
    // With a dead zone of 0.2 a tilt of 0.6 gives 0.4 / 0.8 = 0.5, so output grows from zero at
    // the edge instead of jumping. The cap holds tilts longer than 1 to length 1, and the floor
    // keeps the divisor positive for a dead zone of 1.
    const float scaled = std::min(1.f, (len - deadZone) / std::max(1e-3f, 1.f - deadZone));
    return stick / len * scaled;
}

void JoyStickHelper::MyUpdate() {
    game::FirstPersonController* fpc = FirstPersonController.get();
    if (!fpc) return;
    const nh::Input& input = world().system<nh::Input>();
    if (const nh::FixedJoystick* j = FixedJoystick.get()) {
        fpc->RunAxis = j->direction();
        if (j->isActiveAndEnabled() && fpc->RunAxis == glm::vec2(0.f))
            fpc->RunAxis = WithoutDeadZone({input.padAxis("left x"), input.padAxis("left y")}, GameSettings::StickDeadZone);
    }
    if (const game::FixedTouchField* t = FixedTouchField.get()) {
        glm::vec2 look = t->TouchDist;
        if (t->isActiveAndEnabled()) {
            look += input.lookDelta();
            // The stick turns by degrees per second; the look counts pixels of sensitivity each.
            const glm::vec2 stick = WithoutDeadZone({input.padAxis("right x"), input.padAxis("right y")},
                                                    GameSettings::StickDeadZone);
            // MouseLook multiplies by the sensitivity again, so dividing here keeps the stick's
            // horizontal speed independent of it. At sensitivity 0.2, a turn of 2 degrees this
            // frame becomes 10 pixels.
            const float perPixel = std::max(1e-3f, MouseLook::XSensitivity);
            look += stick * (GameSettings::StickLookSpeed * world().time().deltaTime() / perPixel);
        }
        // The flip comes after the sum, so it applies to every look source alike.
        if (GameSettings::InvertLook > 0.5f) look.y = -look.y;
        fpc->m_MouseLook.LookMouse = look;
    }
}

}  // namespace game
