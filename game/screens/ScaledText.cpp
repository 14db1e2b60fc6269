/*
 * Remembers the font size found at start and scales from that base whenever the setting changes,
 * so rounding never builds up.
 */
#include "game/screens/ScaledText.h"

#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"

#include <cmath>

namespace game {

void ScaledText::onStart() {
    if (const auto* t = getComponent<nh::Text>()) base_ = t->fontSize;
}

void ScaledText::onLateUpdate() {
    if (applied_ == GameSettings::TextSize) return;
    applied_ = GameSettings::TextSize;
    // A base of 14 at 1.25 gives 17.5, rounded to 18.
    if (auto* t = getComponent<nh::Text>(); t && base_ > 0)
        t->fontSize = static_cast<int>(std::lround(static_cast<float>(base_) * applied_));
}

}  // namespace game
