#pragma once
// Keeps the game screen's controls out of the way when they cannot be used: the
// joystick and the action buttons fade out (and let taps through) while the
// player is caught, while a dialog runs and while hiding; the hide button stays
// while hiding and reads "Leave". While fuses are carried a counter reads
// "Fuses 2/4".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace nh {
class Text;
}

namespace game {

class PlayerDie;

class GameScreenHud : public nh::Component {
public:
    std::vector<nh::Ref<nh::SceneObject>> controls;  // hidden while caught, in dialogs and while hiding
    nh::Ref<nh::SceneObject> hideButton;             // hidden while caught and in dialogs
    nh::Ref<nh::Text> fuseCounter;
    int fuseTotal = 4;
    std::string hideLabel = "Hide";
    std::string leaveLabel = "Leave";

    void onStart() override;
    void onLateUpdate() override;

    // Whether the controls are hidden now, and why.
    bool ControlsHidden() const { return controlsHidden_; }
    static void SetShown(nh::SceneObject& object, bool shown);

private:
    nh::Ref<PlayerDie> playerDie_;
    bool controlsHidden_ = false, hideHidden_ = false, hiding_ = false, first_ = true;
    int fuses_ = -1;
};

}  // namespace game
