#pragma once
// Runs a dialog in its dialog scene: the scene fades in from black, each Next shows
// the next sentence with its speaker's portrait, and after the last one (or on
// Skip) the scene fades to black and either loads the next scene (a dialog that is
// a scene of its own) or is unloaded so the level comes back (a dialog over the
// level). The end runs once: later presses of Skip or Next are ignored.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/screens/AvartarData.h"
#include "game/screens/DialogData.h"

#include <memory>
#include <string>

namespace nh {
class Image;
class Text;
class Button;
}  // namespace nh

namespace game {

class CanvasDialog : public nh::Component {
public:
    static constexpr float kFadeSeconds = 3.f;
    static constexpr float kNextSceneDelay = 3.5f;

    std::shared_ptr<const DialogData> dialogData;
    std::shared_ptr<const AvartarData> avartarData;
    nh::Ref<nh::Image> avatar;
    nh::Ref<nh::Text> textDialog;
    nh::Ref<nh::Button> nextBtn;
    nh::Ref<nh::Button> SkipButton;
    nh::Ref<nh::Image> transition;
    std::string nameSceneUnload;
    int tempCount = 0;
    std::string sceneToLoad;
    bool isSingleScene = false;
    nh::Ref<nh::Text> loading;

    // Dialogs started and not yet gone (the level's interface stays out of their way).
    static inline int Running = 0;

    void onStart() override;
    void onDestroy() override;
    void NextSentence();
    void EndDialog();

    bool ending() const { return ending_; }

private:
    void AfterEndFade();
    void LoadSceneAfterTransition();
    bool ending_ = false;
    bool counted_ = false;
};

}  // namespace game
