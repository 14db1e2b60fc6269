// Registers the message and note screens for scene files.
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/screens/CanvasPaper.h"
#include "game/screens/TextMessageControl.h"

namespace game {

// Ties the names used in scene files to C++ members. The strings are the contract: a member can be
// renamed freely, but changing its string cuts off the scenes that use it.
void registerMessagesTypes(nh::content::Registry& registry) {
    using nh::content::ArgKind;
    // Instance is read through a lambda, so a lookup gets the value it has at that moment and not
    // the one from registration.
    registry.component<TextMessageControl>("TextMessageControl")
        .field("messageTextItem", &TextMessageControl::messageTextItem)
        .field("imageTextItem", &TextMessageControl::imageTextItem)
        .field("imageTextAds", &TextMessageControl::imageTextAds)
        .field("canvasParent", &TextMessageControl::canvasParent)
        // One argument from scenes: the time is the 5 seconds every caller uses.
        .method("SetTextMessage", ArgKind::String,
                [](TextMessageControl& t, const nh::Value& v) { t.SetTextMessage(v.asString(), 5.f); })
        .method("ShowNotifyAds", ArgKind::Float,
                [](TextMessageControl& t, const nh::Value& v) {
                    // A null argument means 5 seconds; a given number is read as a double and
                    // narrowed to float.
                    t.ShowNotifyAds(v.isNull() ? 5.f : static_cast<float>(v.asDouble(5.0)));
                })
        .staticField<nh::Ref<TextMessageControl>>(
            "Instance", [] { return TextMessageControl::Instance; });
    // Both methods bind directly, as ShowPaper's one string needs no value filled in.
    registry.component<CanvasPaper>("CanvasPaper")
        .field("canvasParent", &CanvasPaper::canvasParent)
        .field("textMessage", &CanvasPaper::textMessage)
        .field("closeButton", &CanvasPaper::closeButton)
        .method("ShowPaper", &CanvasPaper::ShowPaper)
        .method("ClosePaper", &CanvasPaper::ClosePaper);
}

}  // namespace game
