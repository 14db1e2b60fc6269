/*
 * Lets the player choose one of four modes and start the game. The mode buttons all end in
 * SelectMode, which stores the index, shows the texts and the dot, and sets the shared modeGame; a
 * stored choice is restored through the same handlers. Play then reports modeGame, fades the panel
 * in and schedules the load of the next scene.
 */
#include "game/screens/CanvasModeGame.h"

#include "engine/ads/AdsPackage.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Fade.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Prefs.h"
#include "game/core/StaticIndexOfJollock.h"
#include "game/monetization/AnalyticsManager.h"
#include "game/screens/SceneFlow.h"

namespace game {

void CanvasModeGame::onStart() {
    if (auto* b = ghostButton.get()) b->onClick.addListener([self = nh::Ref<CanvasModeGame>(this)] {
        if (self) self->OnClickGhostMode();
    });
    if (auto* b = babyButton.get()) b->onClick.addListener([self = nh::Ref<CanvasModeGame>(this)] {
        if (self) self->OnClickBabyMode();
    });
    if (auto* b = adultButton.get()) b->onClick.addListener([self = nh::Ref<CanvasModeGame>(this)] {
        if (self) self->OnClickAdultMode();
    });
    if (auto* b = nightmareButton.get()) b->onClick.addListener([self = nh::Ref<CanvasModeGame>(this)] {
        if (self) self->OnClickNightmareMode();
    });
    if (auto* b = playButton.get()) b->onClick.addListener([self = nh::Ref<CanvasModeGame>(this)] {
        if (self) self->OnClickPlayButton();
    });
    // A stored choice is replayed as if its button had been pressed; with none stored, baby mode
    // becomes the choice.
    if (Prefs::HasKey(mode)) {
        SetModeInit();
    } else {
        OnClickBabyMode();
        Prefs::SetInt(mode, StaticIndexOfJollock::kBaby);
    }
}

void CanvasModeGame::OnClickGhostMode() { SelectMode(StaticIndexOfJollock::kGhost, ghostMode); }
void CanvasModeGame::OnClickBabyMode() { SelectMode(StaticIndexOfJollock::kBaby, babyMode); }
void CanvasModeGame::OnClickAdultMode() { SelectMode(StaticIndexOfJollock::kAdult, adultMode); }
void CanvasModeGame::OnClickNightmareMode() { SelectMode(StaticIndexOfJollock::kNightmare, nightmareMode); }

void CanvasModeGame::SelectMode(int index, const std::string& text) {
    Prefs::SetInt(mode, index);
    // The title is up to the first underscore, the description up to the second.
    std::size_t first = text.find('_');
    // Without an underscore first is npos, so the whole text becomes the title and the description
    // stays empty.
    std::string title = text.substr(0, first);
    std::string description;
    if (first != std::string::npos) {
        std::size_t second = text.find('_', first + 1);
        // For "Baby_Easy_x" first is 4 and second is 9, so 9 - 4 - 1 = 4 characters from index 5
        // give "Easy"; the rest is dropped. Without a second underscore the description runs to
        // the end of the text.
        description = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    } else {
        nh::log::warn("CanvasModeGame: the text of mode {} has no underscore", index);
    }
    if (auto* t = tilteModeText.get()) t->setText(title);
    if (auto* t = descriptionText.get()) t->setText(description);
    // Clearing all dots first leaves at most one lit. An index beyond the list lights none.
    DeactivateAllDot();
    if (static_cast<std::size_t>(index) < imageDot.size())
        if (auto* dot = imageDot[static_cast<std::size_t>(index)].get()) dot->setEnabled(true);
    StaticIndexOfJollock::modeGame = index;
}

void CanvasModeGame::SetModeInit() {
    // If no integer can be read, -1 matches no case and ends in the default branch.
    int stored = Prefs::TryGetInt(mode).value_or(-1);
    switch (stored) {
        case 0: OnClickGhostMode(); break;
        case 1: OnClickBabyMode(); break;
        case 2: OnClickAdultMode(); break;
        case 3: OnClickNightmareMode(); break;
        default: DeactivateAllDot(); break;  // nothing selected; modeGame stays as it is
    }
}

void CanvasModeGame::DeactivateAllDot() {
    for (auto& d : imageDot)
        if (auto* w = d.get()) w->setEnabled(false);
}

void CanvasModeGame::OnClickPlayButton() {
    if (auto* panel = loadingPanel.get()) {
        // The panel takes pointer hits from now on, while it is still fading in.
        panel->raycastTarget = true;
        panel->object().setActive(true);
    }
    SetAnalyticGameMode();
    if (auto* panel = loadingPanel.get()) nh::ui::fadeAlpha(*panel, 1.f, kPanelFadeSeconds);
    // Only one load is ever scheduled, even if play is reached again from code.
    if (!world().delayedCalls().isPending(*this, "LoadNextScene"))
        world().delayedCalls().invoke(*this, "LoadNextScene", kLoadDelay, [this] { LoadNextScene(); });
    // The load is already scheduled at this point, so it does not depend on how the ad call turns
    // out.
    world().system<nh::AdsPackage>().showInterstitial();
}

void CanvasModeGame::SetAnalyticGameMode() {
    switch (StaticIndexOfJollock::modeGame) {
        case 0: AnalyticsManager::GhostMode(); break;
        case 1: AnalyticsManager::BabyMode(); break;
        case 2: AnalyticsManager::AdultMOde(); break;
        case 3: AnalyticsManager::NightMareMode(); break;
        default: break;
    }
}

void CanvasModeGame::LoadNextScene() {
    nh::log::info("load");
    // The first play goes to the intro, later ones straight to scene1. The key is set before the
    // intro loads, so an intro that is left early still counts as seen.
    if (Prefs::HasKey(Prefs::Stxxx)) {
        world().system<SceneFlow>().LoadScene("scene1");
    } else {
        Prefs::MarkPresent(Prefs::Stxxx);
        world().system<SceneFlow>().LoadScene("Intro");
    }
}

}  // namespace game
