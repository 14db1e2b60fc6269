#pragma once
// The mode selection screen: four mode buttons, the selected mode's title and
// description, one marker per mode, and play. The choice is stored under "mode"
// and restored next time. Play covers the screen with the loading panel (which
// catches every further tap), reports the mode, asks for an interstitial and, 3 s
// later, loads "Intro" on the very first play and "scene1" on every later one.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace nh {
class Text;
class Button;
class Image;
class Widget;
}  // namespace nh

namespace game {

class CanvasModeGame : public nh::Component {
public:
    static constexpr float kLoadDelay = 3.f;
    static constexpr float kPanelFadeSeconds = 3.f;

    // Each holds the mode's title, an underscore, then its description.
    std::string ghostMode;
    std::string babyMode;
    std::string adultMode;
    std::string nightmareMode;
    nh::Ref<nh::Text> tilteModeText;
    nh::Ref<nh::Text> descriptionText;
    nh::Ref<nh::Button> ghostButton;
    nh::Ref<nh::Button> babyButton;
    nh::Ref<nh::Button> adultButton;
    nh::Ref<nh::Button> nightmareButton;
    nh::Ref<nh::Button> playButton;
    std::vector<nh::Ref<nh::Widget>> imageDot;  // 0 ghost .. 3 nightmare
    nh::Ref<nh::Image> loadingPanel;
    std::string mode = "mode";

    void onStart() override;
    void OnClickPlayButton();

private:
    void OnClickGhostMode();
    void OnClickBabyMode();
    void OnClickAdultMode();
    void OnClickNightmareMode();
    void SelectMode(int index, const std::string& text);
    void SetModeInit();
    void DeactivateAllDot();
    void LoadNextScene();
    void SetAnalyticGameMode();
};

}  // namespace game
