/*
 * Runs the loading display from one routine: LoadSceneAsycn starts LoadNewScene, which requests a
 * Single load and then, once a frame until the operation is done, feeds its progress through
 * BarFill to the bar and the text. LoadSceneNow, in contrast, unloads sceneName.
 */
#include "game/screens/LoadScene.h"

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/ui/Fade.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

void LoadScene::onCreate() { world().time().setTimeScale(1.f); }

void LoadScene::onStart() {
    if (nh::Image* img = Transition.get()) {
        // Switched on first, so a cover saved inactive still takes part in the fade.
        img->object().setActive(true);
        nh::ui::fadeAlpha(*img, 0.f, kTransitionSeconds);
    }
}

void LoadScene::LoadSceneAsycn() { nh::startRoutine(*this, LoadNewScene(sceneName)); }

void LoadScene::LoadSceneNow() {
    auto& flow = world().system<SceneFlow>();
    if (!flow.SetActiveScene(sceneName)) return;  // nothing of that name to unload
    flow.UnloadSceneAsync(sceneName);
}

void LoadScene::Quit() { world().system<nh::Application>().quit(); }

float LoadScene::BarFill(float progress) {
    float p = progress / kFullProgress;
    // A NaN would pass through the clamp unchanged. For ordinary values, 0.45 / 0.9 fills half the
    // bar and 0.95 is cut to 1.
    if (!std::isfinite(p)) return 0.f;
    return std::clamp(p, 0.f, 1.f);
}

// The general float form: up to seven significant digits, no trailing zeros.
std::string LoadScene::ProgressText(float progress) {
    float pct = BarFill(progress) * 100.f;
    return fmt::format("{:.7g}%", static_cast<double>(pct));
}

// The name is taken by value because the coroutine outlives the call; a reference could dangle
// after the first wait.
nh::Routine LoadScene::LoadNewScene(std::string name) {
    if (nh::SceneObject* anim = tweenAnimation.get()) anim->setActive(true);
    async = world().system<SceneFlow>().LoadSceneAsync(name, SceneFlow::Mode::Single);
    // Polls its own handle, so a second load that replaces async does not change what this routine
    // waits for.
    auto op = async;
    while (!op->done()) {
        float progress = op->currentProgress();
        if (nh::Image* bar = loadingbar.get()) bar->setFillAmount(BarFill(progress));
        if (nh::Text* t = loadingText.get()) t->setText(ProgressText(progress));
        co_yield nh::Wait::frame();
    }
}

}  // namespace game
