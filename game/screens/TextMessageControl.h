#pragma once
// The one-line message over the game (an item picked up, a locked door, a device
// without power) and the notice that an advert is about to appear. Each message
// hides itself after its time through a delayed "Disable"; a later message does
// not cancel an earlier pending Disable, so the earliest one clears the screen.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace nh {
class Text;
class Image;
class Canvas;
}  // namespace nh

namespace game {

class TextMessageControl : public nh::Component {
public:
    nh::Ref<nh::Text> messageTextItem;       // holds the message
    nh::Ref<nh::Image> imageTextItem;        // background behind the message
    nh::Ref<nh::SceneObject> imageTextAds;   // the advert notice
    nh::Ref<nh::Canvas> canvasParent;        // empty: the canvas on this object

    // The registered message screen of the current scene (empty once it is gone).
    static inline nh::Ref<TextMessageControl> Instance;

    void onCreate() override;

    // Shows `text` for `time` seconds of game time.
    void SetTextMessage(const std::string& text, float time = 5.f);
    // Shows the advert notice for `time` seconds of game time.
    void ShowNotifyAds(float time = 5.f);

    // SetTextMessage on the registered screen, or on the first one among the
    // loaded objects; without any the message is dropped.
    static void Show(const std::string& text, float time = 5.f);

    static void ResetStatics() { Instance.reset(); }

private:
    void Disable();
    void scheduleDisable(float time);
};

}  // namespace game
