#include "game/audio_fx/CaptionLine.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"

#include <cmath>

namespace game {

void CaptionLine::onCreate() {
    if (!Instance) Instance = nh::Ref<CaptionLine>(this);
    SetVisible(false);
}

void CaptionLine::SetVisible(bool on) {
    if (nh::Text* t = text.get()) t->object().setActive(on);
    if (nh::SceneObject* b = background.get()) b->setActive(on);
}

bool CaptionLine::On() { return Instance.get() && GameSettings::Captions >= 0.5f; }

bool CaptionLine::Show(const std::string& what) {
    CaptionLine* line = Instance.get();
    if (!On() || what.empty()) return false;
    line->shown_ = "[" + what + "]";
    line->left_ = line->seconds;
    if (nh::Text* t = line->text.get()) {
        t->setText(line->shown_);
        t->fontSize = static_cast<int>(std::lround(static_cast<float>(line->fontSize) * GameSettings::TextSize));
    }
    line->SetVisible(true);
    return true;
}

void CaptionLine::onUpdate() {
    if (left_ <= 0.f) return;
    // Real time: a caption read while the game is paused still goes.
    left_ -= world().time().unscaledDeltaTime();
    if (left_ > 0.f) return;
    shown_.clear();
    SetVisible(false);
}

}  // namespace game
