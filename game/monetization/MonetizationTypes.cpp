// Registers this folder's advertising components for scene files. The analytics
// facade and event senders are registered in AnalyticsTypes.cpp.
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/monetization/AdsBootController.h"
#include "game/monetization/AdsManager.h"
#include "game/monetization/BannerPlacement.h"
#include "game/monetization/CountdownShowAds.h"
#include "game/monetization/GameConfig.h"
#include "game/monetization/SceneAndURLLoader.h"
#include "game/monetization/bannintro.h"
#include "game/monetization/bannpoli.h"
#include "game/monetization/bannsce1.h"
#include "game/monetization/banntobrinlun.h"
#include "game/screens/TextMessageControl.h"

namespace game {

void registerMonetizationTypes(nh::content::Registry& registry) {
    using nh::content::FieldFlags;

    // Each countdown routine reads its period once, as it begins, so a later change does not reach
    // a running countdown. A period of zero or less keeps that countdown from running. The
    // instance goes through a function, so a lookup gets the handle of that moment.
    registry.component<GameConfig>("GameConfig")
        .field("timeCountDownShowAds", &GameConfig::timeCountDownShowAds)
        .field("timeCountShowNotify", &GameConfig::timeCountShowNotify)
        .staticField<nh::Ref<GameConfig>>("instance", [] { return GameConfig::instance; });

    // onStart looks up both handles in the world and overwrites whatever they held. StartCountDown
    // is not registered: onStart calls it, and in the ghost mode each call adds another pair of
    // jobs.
    registry.component<CountdownShowAds>("CountdownShowAds")
        .field("adsManager", &CountdownShowAds::adsManager, FieldFlags::RuntimeOnly)
        .field("messageControl", &CountdownShowAds::messageControl, FieldFlags::RuntimeOnly)
        .field("message", &CountdownShowAds::message)
        .method("PauseCountDown", &CountdownShowAds::PauseCountDown)
        .method("ResumeCountDown", &CountdownShowAds::ResumeCountDown);

    registry.component<AdsManager>("AdsManager").method("ShowAds", &AdsManager::ShowAds);

    // As with GameConfig, the handle is read at lookup, so it follows the last component created.
    registry.component<AdsBootController>("AdsBootController")
        .staticField<nh::Ref<AdsBootController>>("instance", [] { return AdsBootController::instance; });

    // Usable under its own name and also the base of the next four types, whose showing and hiding
    // of the banner is defined there.
    registry.component<BannerPlacement>("BannerPlacement");
    registry.component<banntobrinlun>("banntobrinlun").base<BannerPlacement>();
    registry.component<bannintro>("bannintro").base<BannerPlacement>();
    registry.component<bannpoli>("bannpoli").base<BannerPlacement>();
    registry.component<bannsce1>("bannsce1").base<BannerPlacement>();

    // Each method takes one string: a scene name for SceneLoad, a web address for LoadURL.
    registry.component<SceneAndURLLoader>("SceneAndURLLoader")
        .method("SceneLoad", &SceneAndURLLoader::SceneLoad)
        .method("LoadURL", &SceneAndURLLoader::LoadURL);
}

}  // namespace game
