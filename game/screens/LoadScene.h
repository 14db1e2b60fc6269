#pragma once
// A loading screen: fades its scene in from a covering image, loads a named scene
// asynchronously while a bar and a percentage show the progress (full at a
// reported progress of 0.9), and offers scene-wired actions to unload a scene and
// to quit. Creating it sets the time scale back to 1, so a scene entered from a
// paused game runs its fades.
#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "game/screens/SceneFlow.h"

#include <string>

namespace nh {
class Image;
class Text;
}  // namespace nh

namespace game {

class LoadScene : public nh::Component {
public:
    static constexpr float kTransitionSeconds = 3.f;
    // The reported progress at which the bar is full.
    static constexpr float kFullProgress = 0.9f;

    nh::Ref<nh::Image> loadingbar;
    nh::Ref<nh::Text> loadingText;
    std::string sceneName;
    nh::Ref<nh::Image> Transition;
    SceneFlow::OperationPtr async;
    nh::Ref<nh::SceneObject> tweenAnimation;  // switched on when loading starts
    nh::ActionList loadingDone;                // not invoked by the code
    bool transitionIsDone = false;

    void onCreate() override;
    void onStart() override;

    void SetBoolTransition() { transitionIsDone = true; }
    void LoadSceneAsycn();
    void LoadSceneNow();
    void Quit();

    nh::Routine LoadNewScene(std::string name);

    // The bar's fill for a reported progress, and the text shown with it.
    static float BarFill(float progress);
    static std::string ProgressText(float progress);
};

}  // namespace game
