#include "engine/EngineTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

#include <gtest/gtest.h>

namespace nh {
namespace {

TEST(AudioTypes, ScenesSetSourceFieldsAndCallItsOperationsByName) {
    World world;
    world.createScene("Test");
    content::Registry r;
    registerAudioTypes(r);
    const content::TypeInfo* type = r.find("AudioSource");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(r.find("AudioListener"), nullptr);
    SceneObject& keypad = world.createObject("Keypad");
    // The registry hands back the base class, and the calls below go through names; the cast is
    // there to see the results on the real fields.
    Component& c = type->addTo(keypad);
    auto* source = dynamic_cast<AudioSource*>(&c);
    ASSERT_NE(source, nullptr);

    std::string error;
    ASSERT_TRUE(r.set(c, "volume", Value(0.5), &error)) << error;
    ASSERT_TRUE(r.set(c, "spatialBlend", Value(1.0), &error)) << error;
    ASSERT_TRUE(r.set(c, "mixerGroup", Value("SFX"), &error)) << error;
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_EQ(source->mixerGroup, "SFX");
    // An unknown field is reported by the return value, not by an exception.
    EXPECT_FALSE(r.set(c, "no_such_field", Value(1), &error));

    // The string is turned into a clip on the way in: PlayOneShot gets the generated beep,
    // recorded at the volume set above.
    ASSERT_TRUE(r.invoke(c, "PlayOneShot", Value("clip://beep"), &error)) << error;
    const auto starts = world.system<AudioSystem>().recording()->starts("beep");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_FLOAT_EQ(starts[0].gain, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    // An operation without an argument is given an empty Value. Stop also ends one-shots, not just
    // the source's own clip.
    ASSERT_TRUE(r.invoke(c, "Stop", Value(), &error)) << error;
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioTypes, AreAmongTheEngineTypes) {
    content::Registry r;
    content::registerEngineTypes(r);
    EXPECT_NE(r.find("AudioSource"), nullptr);
    EXPECT_NE(r.find("AudioListener"), nullptr);
}

}  // namespace
}  // namespace nh

#include "engine/content/SceneBuilder.h"
#include "engine/content/SceneDocument.h"
#include "engine/reflect/ContentError.h"

namespace nh {
namespace {

TEST(AudioTypes, SceneFilesNameGeneratedClipsAndRefuseUnknownSchemes) {
    World world;
    content::Registry r;
    registerAudioTypes(r);
    // The indentation is YAML structure, so keep it out of any re-indenting of the C++.
    const char* scene = R"(
name: door
objects:
  - name: Door
    components:
      - AudioSource: {clip: "clip://door_open", playOnAwake: false}
)";
    content::ContentErrors errors;
    auto doc = content::SceneDocument::parse(scene, "door.yaml", errors);
    ASSERT_TRUE(doc) << content::joinErrors(errors);
    // The scene is created first, filled by the builder and activated last, when the fields of its
    // components are set.
    Scene& s = world.createScene("door", "door.yaml", false);
    content::SceneBuilder builder(world, r, doc);
    ASSERT_TRUE(builder.buildScene(s)) << content::joinErrors(builder.errors());
    world.activateScene(s);
    auto* source = world.findObjectByPath("Door")->getComponent<AudioSource>();
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip, ClipGenerator::standard().clip("door_open"));

    std::string error;
    EXPECT_EQ(r.loadAsset(typeid(AudioClip), "sound://door_open", error), nullptr);
    EXPECT_NE(error.find("sound://"), std::string::npos);
    // Cleared so that the last check cannot pass on the message left by the call before. The
    // loader refuses an empty clip name, though ClipGenerator itself would make a clip for it.
    error.clear();
    EXPECT_EQ(r.loadAsset(typeid(AudioClip), "clip://", error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace nh
