#pragma once
// The state the whole game shares: whether the player walks or hides, and whether
// the game is paused. Both are static observables created once for the whole run
// and never reset by scene loads. The controller of a scene also switches its fog
// on and turns the on-screen movement controls off while the player hides.
#include "engine/core/Component.h"
#include "engine/reactive/Observable.h"
#include "game/core/PlayerState.h"

namespace nh {
class FixedJoystick;
}

namespace game {

class FixedTouchField;

class GameController : public nh::Component {
public:
    static inline nh::Observable<PlayerState> playerState{PlayerState::Normal};
    static inline nh::Observable<bool> isPaused{false};

    nh::Ref<nh::FixedJoystick> fixedJoystick;
    nh::Ref<FixedTouchField> touchField;

    void onCreate() override;
    void onStart() override;

    void HideState();
    void NormalSate();
    // Toggles the state; the listeners run before the controls change.
    void SwichState();
    void PauseGame();
    void ResumeGame();

    // Normal and not paused again, without telling anyone (tests, start of a scenario).
    static void ResetStatics();

private:
    void FixedJoystick(bool b);
};

}  // namespace game
