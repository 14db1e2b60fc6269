#pragma once
// Captures the mouse for looking while the player plays (the cursor hidden, its
// motion turning the view) and frees it while the game is paused, a dialog runs,
// the player is caught or frozen (the keypad), or one of the listed screens is
// shown (notes, the keypad, the end screens): the pointer is needed there.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class FirstPersonController;
class PlayerDie;

class CursorCapture : public nh::Component {
public:
    std::vector<nh::Ref<nh::SceneObject>> screens;  // each frees the cursor while shown

    void onStart() override;
    void onLateUpdate() override;
    void onDisable() override;

    bool Captured() const { return captured_; }
    // Active, on an enabled canvas (if it has one) and not faded out.
    static bool Shown(const nh::SceneObject& screen);

private:
    void Apply(bool captured);
    nh::Ref<FirstPersonController> controller_;
    nh::Ref<PlayerDie> playerDie_;
    bool captured_ = false;
};

}  // namespace game
