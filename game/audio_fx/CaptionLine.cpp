/*
 * Keeps a short queue of captions and maps it onto a fixed set of text lines. Show adds to the
 * queue of the Instance line, onUpdate ages and removes entries, and both call Layout, which
 * rewrites the lines from the queue. Fades are computed from alphas saved before the first change,
 * so they never compound.
 */
#include "game/audio_fx/CaptionLine.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"

#include <algorithm>
#include <cmath>

namespace game {

void CaptionLine::onCreate() {
    if (!Instance) Instance = nh::Ref<CaptionLine>(this);
    // With no captions yet, this saves the scene's alphas and hides the lines.
    Layout();
}

void CaptionLine::KeepSceneAlphas() {
    // Reads the alphas again only when a list has changed size; otherwise a half-faded value would
    // be taken as the original.
    if (textAlpha_.size() == lines.size() && backgroundAlpha_.size() == backgrounds.size()) return;
    textAlpha_.clear();
    backgroundAlpha_.clear();
    for (auto& t : lines) textAlpha_.push_back(t ? t->color.a : 1.f);
    for (auto& b : backgrounds) {
        const nh::Image* img = b ? b->getComponent<nh::Image>() : nullptr;
        backgroundAlpha_.push_back(img ? img->alpha() : 1.f);
    }
}

std::vector<std::string> CaptionLine::ShownLines() const {
    std::vector<std::string> out;
    for (const Caption& c : shown_) out.push_back(c.text);
    return out;
}

// The newest caption goes on the last line, the one before it above, and so on;
// lines above the oldest are hidden.
void CaptionLine::Layout() {
    KeepSceneAlphas();
    const std::size_t n = lines.size();
    const std::size_t first = n - std::min(n, shown_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Caption* c = i >= first ? &shown_[shown_.size() - (n - i)] : nullptr;
        // With fadeSeconds 0.5, a caption with 0.25 seconds left is at half alpha. A fadeSeconds
        // of 0 means no fade and avoids the division.
        const float fade = c && fadeSeconds > 0.f ? std::clamp(c->left / fadeSeconds, 0.f, 1.f) : 1.f;
        if (nh::Text* t = lines[i].get()) {
            t->object().setActive(c != nullptr);
            if (c) {
                if (t->text() != c->text) t->setText(c->text);
                t->fontSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * GameSettings::TextSize));
                t->color.a = textAlpha_[i] * fade;
            }
        }
        if (i < backgrounds.size())
            if (nh::SceneObject* b = backgrounds[i].get()) {
                b->setActive(c != nullptr);
                if (auto* img = b->getComponent<nh::Image>(); img && c) img->setAlpha(backgroundAlpha_[i] * fade);
            }
    }
}

bool CaptionLine::On() {
    const CaptionLine* line = Instance.get();
    return line && !line->lines.empty() && GameSettings::Captions >= 0.5f;
}

bool CaptionLine::Show(const std::string& what, const std::string& sound) {
    CaptionLine* line = Instance.get();
    // On() also covers a null line, so the uses below need no check of their own.
    if (!On() || what.empty()) return false;
    // The key stays the same when the text changes with direction, so one sound cannot fill
    // several lines. A repeat does not extend the time left.
    const std::string& key = sound.empty() ? what : sound;
    for (const Caption& c : line->shown_)
        if (c.sound == key) return false;
    line->shown_.push_back({"[" + what + "]", key, line->seconds});
    if (line->shown_.size() > line->lines.size()) line->shown_.erase(line->shown_.begin());
    line->Layout();
    return true;
}

void CaptionLine::onUpdate() {
    if (shown_.empty()) return;
    // Real time: a caption read while the game is paused still goes.
    const float dt = world().time().unscaledDeltaTime();
    for (Caption& c : shown_) c.left -= dt;
    std::erase_if(shown_, [](const Caption& c) { return c.left <= 0.f; });
    Layout();
}

}  // namespace game
