#include "game/monetization/SceneAndURLLoader.h"

#include "engine/ads/AdsPackage.h"
#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "game/screens/SceneFlow.h"

namespace game {

void SceneAndURLLoader::SceneLoad(std::string sceneName) {
    nh::World& w = world();  // this component may go with the scene it replaces
    w.system<SceneFlow>().LoadScene(sceneName, SceneFlow::Mode::Single);
    w.system<nh::AdsPackage>().showInterstitial();
}

// The engine's opener takes only absolute http(s) addresses, hands them over
// without a shell, and refuses anything else with a warning.
void SceneAndURLLoader::LoadURL(std::string url) { world().system<nh::Application>().openUrl(url); }

}  // namespace game
