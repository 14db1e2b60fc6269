#pragma once
// Chooses items of the bar without tapping: "Item 1".."Item 9" take the n-th
// icon, the mouse wheel and the "Previous Item" / "Next Item" actions (the
// gamepad's d-pad) step through the icons. Each works as a tap on the icon. The
// icon of the current item shows its child named by selectedMark.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace game {

class FirstPersonController;
class InventoryElement;

class InventoryKeys : public nh::Component {
public:
    std::string selectedMark = "Selected";

    void onUpdate() override;

    // The bar's icons in order (at most `max`), and the index of the current item's.
    int Icons(InventoryElement** out, int max) const;

private:
    void Choose(InventoryElement& icon);
    void ShowMarks(int current);
    nh::Ref<FirstPersonController> controller_;
    int marked_ = -2;
    int iconCount_ = -1;
};

}  // namespace game
