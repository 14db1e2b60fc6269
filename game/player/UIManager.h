#pragma once
// The game screen's action buttons (interact, hide, settings), the label with the
// focused object's name and the full-screen transition image.
#include "engine/core/Component.h"

#include <string>

namespace nh {
class Button;
class Image;
class Text;
}  // namespace nh

namespace game {

class GameController;
class PlayerInteract;

class UIManager : public nh::Component {
public:
    nh::Ref<nh::Button> interactButton;
    nh::Ref<nh::Button> hideButton;
    nh::Ref<nh::Text> nameObjectText;
    nh::Ref<nh::Button> settingButton;
    nh::Ref<PlayerInteract> playerInteract;
    nh::Ref<GameController> gameController;
    nh::Ref<nh::Image> transition;

    void onCreate() override;
    void onStart() override;

    void ShowTextName(const std::string& name);
    void SetActiveInteractButton(bool x);

private:
    void SetActiveButton(const nh::Ref<nh::Button>& button, bool x);
    void OnInteract();
    void OnClickHideBUtton();
    void OnClickSettingBUtton();
};

}  // namespace game
