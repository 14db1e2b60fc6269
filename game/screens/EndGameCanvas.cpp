/*
 * Turns a change of PlayerDie's isDead into a timed sequence: the subscription made in onStart
 * enables the canvas and starts FadeIn, which ends by calling ContinueGame and starting FadeOut.
 * The number of lives is only read here, so it has to be lowered elsewhere before FadeIn writes
 * the text. ContinueGame sets isDead back to false, a change the subscription ignores, which
 * leaves it ready for the next death.
 */
#include "game/screens/EndGameCanvas.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/audio_fx/AudioManager.h"
#include "game/monetization/AdsManager.h"
#include "game/player/ListBloodImage.h"
#include "game/player/PlayerDie.h"
#include "game/screens/SceneFlow.h"
#include "game/story/SpawnClown.h"

#include <algorithm>

namespace game {

void EndGameCanvas::onStart() {
    canvasEndgame = nh::Ref<nh::Canvas>(getComponent<nh::Canvas>());
    canvasGroup = nh::Ref<nh::CanvasGroup>(getComponent<nh::CanvasGroup>());
    setAlpha(0.f);
    if (auto* c = canvasEndgame.get()) c->setEnabled(false);
    playerDie = nh::Ref<PlayerDie>(world().findFirst<PlayerDie>());
    PlayerDie* die = playerDie.get();
    if (!die) {
        nh::log::warn("EndGameCanvas: no PlayerDie in the loaded scenes");
        return;
    }
    die->isDead.subscribe(this, [this](const bool& dead) {
        if (!dead) return;
        // The canvas comes on at the moment of death, but the alpha left at 0 by onStart or the
        // last FadeOut keeps it unseen until the fade begins.
        if (auto* c = canvasEndgame.get()) c->setEnabled(true);
        nh::startShared(FadeIn(), this);
    });
}

// Runs the whole sequence, ContinueGame included, but does not enable the canvas as the
// subscription does.
void EndGameCanvas::Fade() { nh::startShared(FadeIn(), this); }

// Both fades can step past their end, so 1.05 becomes 1 and -0.05 becomes 0.
void EndGameCanvas::setAlpha(float a) {
    if (auto* g = canvasGroup.get()) g->setAlpha(std::clamp(a, 0.f, 1.f));
}

std::string EndGameCanvas::LivesText(int lives) const {
    return lives <= 0 ? GameOver : "Rest " + std::to_string(lives);
}

nh::Routine EndGameCanvas::FadeIn() {
    co_yield nh::Wait::gameSeconds(kWaitBeforeText);
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySFX(idSFX);
    PlayerDie* die = playerDie.get();
    // A missing player counts as 0 lives and so shows the GameOver text.
    if (auto* t = liveLeftText.get()) t->setText(LivesText(die ? die->playerLives : 0));
    float t = 0.f;
    while (t < fadeTime) {
        t += world().time().deltaTime();
        setAlpha(t / fadeTime);
        co_yield nh::Wait::frame();
    }
    setAlpha(1.f);
    world().system<nh::Application>().collectGarbage();  // while the screen covers the level
    co_yield nh::Wait::gameSeconds(kHoldShown);
    ContinueGame();
    nh::startShared(FadeOut(), this);
}

void EndGameCanvas::ContinueGame() {
    PlayerDie* die = playerDie.get();
    if (!die) {
        nh::log::warn("EndGameCanvas: no PlayerDie to continue");
        return;
    }
    int lives = die->playerLives;
    if (lives <= 0) {
        // Returns with isDead still true, so nothing in the level is revived while the menu loads.
        world().system<SceneFlow>().LoadScene("Main");
        return;
    }
    if (lives == 3)
        if (auto* ads = world().findFirst<AdsManager>()) ads->ShowAds();
    if (lives == 1)
        if (auto* ads = world().findFirst<AdsManager>()) ads->ShowAds();
    // The player is moved before the flag is cleared, so whatever reacts to isDead turning false
    // finds the player already back in place.
    die->ResetPosition();
    die->isDead.setValue(false);
    if (auto* spawn = world().findFirst<SpawnClown>()) spawn->SpawnPrefabClown();
    if (auto* blood = world().findFirst<ListBloodImage>()) blood->ResetBlood();
}

// After "Main" was asked for, the level goes with the scene change; the fade-out
// then only touches what still exists.
nh::Routine EndGameCanvas::FadeOut() {
    float t = fadeTime;
    while (t > 0.f) {
        t -= world().time().deltaTime();
        // A fadeTime of 0 never enters the loop; the test covers one set to 0 while the fade is
        // running.
        setAlpha(fadeTime > 0.f ? t / fadeTime : 0.f);
        co_yield nh::Wait::frame();
    }
    setAlpha(0.f);
    if (auto* c = canvasEndgame.get()) c->setEnabled(false);
}

}  // namespace game
