#pragma once
// The caption line at the bottom of the screen: a sound that tells the player
// something is written there, in brackets as subtitles describe sounds
// ("[Jollock laughs, behind you, close]"), for a few seconds, while captions are
// switched on in the settings (off at first). The newest caption replaces the
// one shown; the text follows the text-size setting.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace nh {
class Text;
}

namespace game {

class CaptionLine : public nh::Component {
public:
    static inline nh::Ref<CaptionLine> Instance;

    nh::Ref<nh::Text> text;                // the line; its object (or this one) is shown while it holds a caption
    nh::Ref<nh::SceneObject> background;   // shown with it
    float seconds = 3.5f;
    int fontSize = 26;

    void onCreate() override;
    void onUpdate() override;

    // Shows "[what]" (when captions are on); false when nothing was shown.
    static bool Show(const std::string& what);
    // Whether Show would show anything now (a caption line exists and captions are on).
    static bool On();
    const std::string& Shown() const { return shown_; }

    static void ResetStatics() { Instance.reset(); }

private:
    void SetVisible(bool on);
    std::string shown_;
    float left_ = 0.f;
};

}  // namespace game
