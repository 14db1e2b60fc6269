// Rendering components and material assets read from scene files.
#include "engine/content/SceneBuilder.h"
#include "engine/content/SceneDocument.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

namespace {

// Both pools name the same material file, which is what makes sharing testable. The code is quoted
// so that YAML treats it as text rather than a number.
const char* kScene = R"(
name: render
objects:
  - name: PoolA
    components:
      - MeshRenderer: {mesh: plane, materials: [materials/blood.yaml]}
  - name: PoolB
    components:
      - MeshRenderer: {mesh: plane, materials: [materials/blood.yaml]}
  - name: Lamp
    components:
      - Light: {type: Spot, color: [1, 0.9, 0.8], range: 12, enabled: false}
  - name: Eye
    tag: MainCamera
    components:
      - Camera: {fieldOfView: 70}
  - name: Code
    components:
      - TextMesh: {text: "4711"}
      - Animator: {state: Idle}
  - name: Night
    components:
      - Environment: {fog: true, fogColor: [0, 0, 0, 1], fogDensity: 0.2, ambientLight: [0.05, 0.05, 0.08, 1]}
)";

// Goes the whole way from YAML text to live components: parse, build into a scene, activate it,
// then look objects up by name.
TEST(RenderTypes, SceneFileSetsRenderersLightsCamerasAndSharedMaterialAssets) {
    nh::World world;
    nh::content::Registry registry;
    // The material paths in the scene are relative to this root, and the component names are known
    // only once their types are registered, so both steps come before the build.
    registry.setContentRoot(std::string(NH_TEST_DIR) + "/content");
    nh::render::registerRenderTypes(registry);
    nh::content::ContentErrors errors;
    auto doc = nh::content::SceneDocument::parse(kScene, "render.yaml", errors);
    ASSERT_TRUE(doc) << nh::content::joinErrors(errors);
    nh::Scene& scene = world.createScene("render", "render.yaml", false);
    nh::content::SceneBuilder builder(world, registry, doc);
    ASSERT_TRUE(builder.buildScene(scene)) << nh::content::joinErrors(builder.errors());
    world.activateScene(scene);

    auto* a = world.findObjectByName("PoolA")->getComponent<nh::MeshRenderer>();
    auto* b = world.findObjectByName("PoolB")->getComponent<nh::MeshRenderer>();
    // Stops here if anything is missing, since the lines below dereference all three.
    ASSERT_TRUE(a && b && a->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());  // one asset, shared
    EXPECT_EQ(a->mesh, "plane");
    // The scene text never mentions this property, so 0.5 can only have come from the material
    // file.
    EXPECT_FLOAT_EQ(a->sharedMaterial()->getFloat("_MeshScale"), 0.5f);
    // Writes to A's own copy. B's copy is made from the untouched asset and so still reads 0.
    a->material()->setFloat("_Fade", 1.f);
    EXPECT_FLOAT_EQ(b->material()->getFloat("_Fade"), 0.f);

    auto* lamp = world.findObjectByName("Lamp")->getComponent<nh::Light>();
    EXPECT_EQ(lamp->type, nh::LightType::Spot);
    EXPECT_FLOAT_EQ(lamp->range, 12.f);
    EXPECT_FALSE(lamp->enabled());
    EXPECT_FLOAT_EQ(nh::Camera::main(world)->fieldOfView, 70.f);
    EXPECT_EQ(world.findObjectByName("Code")->getComponent<nh::TextMesh>()->text(), "4711");
    EXPECT_EQ(world.findObjectByName("Code")->getComponent<nh::Animator>()->state(), "Idle");
    // The values written under Night's Environment end up in the settings shared by the whole
    // world, not just on that object.
    auto& settings = world.system<nh::RenderSettings>();
    EXPECT_TRUE(settings.fog());
    EXPECT_FLOAT_EQ(settings.fogDensity, 0.2f);
    EXPECT_FLOAT_EQ(settings.ambientLight.b, 0.08f);
    EXPECT_FLOAT_EQ(settings.fogColor.r, 0.f);
}

}  // namespace
