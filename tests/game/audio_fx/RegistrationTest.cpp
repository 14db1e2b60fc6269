/*
 * Fills a registry of its own with the engine's and the game's types, then reaches components
 * through it by string name. One test just looks up type names; the other adds real components to
 * an object, reads and sets fields and invokes a method through the registry, and checks the
 * effect on the component or on the world's sound manager.
 */
#include "engine/EngineTypes.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "game/GameTypes.h"
#include "game/audio_fx/AudioManager.h"
#include "game/audio_fx/ChangeTexturePhoto.h"
#include "game/audio_fx/PlaySound.h"
#include "game/audio_fx/WallDripper.h"
#include "game/monetization/CountdownShowAds.h"
#include "game/monetization/GameConfig.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Scene files, scenarios and action lists reach these components by their names.
struct Registered : ::testing::Test {
    Registered() {
        nh::content::registerEngineTypes(registry);
        registerGameTypes(registry);
        world.createScene("level");
    }
    // Runs before the members are destroyed, so the global registry's invoker is installed while
    // the local registry still exists, and later tests do not depend on this one.
    ~Registered() override { nh::content::Registry::global().installActionInvoker(); }
    nh::content::Registry registry;
    nh::World world;
};

TEST_F(Registered, EverySoundEffectAndAdvertComponentIsKnownByItsName) {
    for (const char* name :
         {"AudioManager", "LoopSound", "PlaySound", "BloodPoolControl", "WallDripper", "Rotate", "AutoDisable",
          "AntiSleep", "SetTargetFPS", "DiableMeshOnInit", "DisableMeshrender", "RemoveAllCollider", "SetParent",
          "ChangeTexturePhoto", "DestroyGameobject", "GameMaster", "GameConfig", "CountdownShowAds", "AdsManager",
          "AdsBootController", "banntobrinlun", "bannintro", "bannpoli", "bannsce1", "SceneAndURLLoader", "Option"})
        EXPECT_NE(registry.find(name), nullptr) << name;
}

TEST_F(Registered, FieldsDefaultsAndOperationsWorkByName) {
    nh::SceneObject& o = world.createObject("Things");
    o.setActive(false);  // nothing runs: only the fields are looked at
    auto& drip = o.addComponent<WallDripper>();
    // The f suffix matters: the comparison allows only 4 ULPs, and -0.05 written as a double lies
    // further than that from the widened float.
    EXPECT_DOUBLE_EQ(registry.get(drip, "yOffsetEndValue")->asDouble(), -0.05f);
    EXPECT_DOUBLE_EQ(registry.get(drip, "autoDrySpeed")->asDouble(), 0.1f);
    auto& steps = o.addComponent<PlaySound>();
    // An enum field takes the enumerator's name as text; the next check reads the real member to
    // prove the conversion.
    EXPECT_TRUE(registry.set(steps, "OptionSound", nh::Value("Loop")));
    EXPECT_EQ(steps.OptionSound, PlaySound::Option::Loop);
    auto& config = o.addComponent<GameConfig>();
    EXPECT_EQ(registry.get(config, "timeCountDownShowAds")->asInt(), 180);
    EXPECT_EQ(registry.get(config, "timeCountShowNotify")->asInt(), 180);
    auto& countdown = o.addComponent<CountdownShowAds>();
    EXPECT_EQ(registry.get(countdown, "message")->asString(), " An Ad will be displayed in a few seconds");
    auto& photos = o.addComponent<ChangeTexturePhoto>();
    EXPECT_EQ(registry.get(photos, "currentTexture")->asInt(), 0);
    auto& music = o.addComponent<AudioManager>();
    EXPECT_TRUE(registry.invoke(music, "SetVolumeMusic", nh::Value(0.5)));
    EXPECT_FLOAT_EQ(world.system<nh::SoundManager>().globalMusicVolume(), 0.5f);
    // From here on the methods are only looked up, not called, so no component of these types is
    // needed.
    EXPECT_NE(registry.find("CountdownShowAds")->method("PauseCountDown"), nullptr);
    EXPECT_NE(registry.find("SceneAndURLLoader")->method("LoadURL"), nullptr);
    EXPECT_NE(registry.find("AntiSleep")->method("CollectGC"), nullptr);
    EXPECT_NE(registry.find("DestroyGameobject")->method("DestroyNow"), nullptr);
}

}  // namespace
}  // namespace game
