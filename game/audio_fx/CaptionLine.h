#pragma once
// The captions at the bottom of the screen: a sound that tells the player
// something is written there, in brackets as subtitles describe sounds
// ("[Jollock laughs, behind you, close]"), while captions are switched on in the
// settings (off at first). Up to one caption per line of `lines` shows at once,
// the newest at the bottom and older ones pushed up; each stays `seconds` (real
// time) and fades out over its last `fadeSeconds`. A fourth caption pushes the
// oldest out. A sound whose caption is still on screen is not captioned again.
// The text follows the text-size setting.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace nh {
class Text;
}

namespace game {

class CaptionLine : public nh::Component {
public:
    static inline nh::Ref<CaptionLine> Instance;

    std::vector<nh::Ref<nh::Text>> lines;               // top to bottom; each object is shown while it holds a caption
    std::vector<nh::Ref<nh::SceneObject>> backgrounds;  // one per line (optional), shown with it
    float seconds = 3.5f;
    float fadeSeconds = 0.5f;
    int fontSize = 26;

    void onCreate() override;
    void onUpdate() override;

    // Shows "[what]" for the sound `sound` (when captions are on and that sound has
    // no caption shown; an empty `sound` is `what`); false when nothing was shown.
    static bool Show(const std::string& what, const std::string& sound = {});
    // The newest caption shown ("" for none), and every caption shown, oldest first.
    std::string Shown() const { return shown_.empty() ? std::string() : shown_.back().text; }
    std::vector<std::string> ShownLines() const;
    // Whether Show would show anything now (a caption line exists and captions are on).
    static bool On();

    static void ResetStatics() { Instance.reset(); }

private:
    struct Caption {
        std::string text, sound;
        float left = 0.f;
    };
    void Layout();
    void KeepSceneAlphas();  // before the first fade changes them
    std::vector<Caption> shown_;  // oldest first
    std::vector<float> textAlpha_, backgroundAlpha_;  // as the scene set them
};

}  // namespace game
