#include "game/screens/TextMessageControl.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void TextMessageControl::onCreate() {
    // The registered one of an unloaded scene reads as empty (or is being destroyed).
    TextMessageControl* live = Instance.get();
    if (live && live != this && !live->destroying()) {
        world().destroy(object());
        return;
    }
    Instance = nh::Ref<TextMessageControl>(this);
    if (!canvasParent) canvasParent = nh::Ref<nh::Canvas>(getComponent<nh::Canvas>());
    if (nh::SceneObject* ads = imageTextAds.get()) ads->setActive(false);
    if (nh::Image* img = imageTextItem.get()) img->setEnabled(false);
}

void TextMessageControl::Show(const std::string& text, float time) {
    TextMessageControl* screen = Instance.get();
    if (!screen) screen = nh::world().findFirst<TextMessageControl>();
    if (screen) screen->SetTextMessage(text, time);
}

void TextMessageControl::SetTextMessage(const std::string& text, float time) {
    if (nh::Canvas* c = canvasParent.get()) c->setEnabled(true);
    if (nh::Text* t = messageTextItem.get()) t->setText(text);
    if (nh::Image* img = imageTextItem.get()) img->setEnabled(true);
    scheduleDisable(time);
}

void TextMessageControl::ShowNotifyAds(float time) {
    if (nh::Canvas* c = canvasParent.get()) c->setEnabled(true);
    if (nh::SceneObject* ads = imageTextAds.get()) ads->setActive(true);
    scheduleDisable(time);
}

// Every call schedules its own Disable and none cancels another: the earliest
// pending one clears whatever is shown when it falls due.
void TextMessageControl::scheduleDisable(float time) {
    world().delayedCalls().invoke(*this, "Disable", time, [this] { Disable(); });
}

void TextMessageControl::Disable() {
    if (nh::Canvas* c = canvasParent.get()) c->setEnabled(false);
    if (nh::Text* t = messageTextItem.get()) t->setText({});
    if (nh::Image* img = imageTextItem.get()) img->setEnabled(false);
    if (nh::SceneObject* ads = imageTextAds.get()) ads->setActive(false);
}

}  // namespace game
