// Materials per renderer, cameras, render textures and animator triggers.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

namespace {

// The first call to material() copies the shared material for that renderer alone. Later calls
// return the same copy, so changes made through it stay with one renderer and never reach the
// shared asset.
TEST(Renderer, MaterialGivesEachRendererItsOwnInstance) {
    nh::World world;
    auto shared = nh::Material::make("Blood");
    shared->setFloat("_Fade", 0.f);
    auto& a = world.createObject("A").addComponent<nh::MeshRenderer>();
    auto& b = world.createObject("B").addComponent<nh::MeshRenderer>();
    a.setSharedMaterial(shared);
    b.setSharedMaterial(shared);

    auto ma = a.material();
    ma->setFloat("_Fade", 0.7f);
    EXPECT_EQ(a.material(), ma);  // made once, then kept
    EXPECT_EQ(ma->name(), "Blood (Instance)");
    EXPECT_FLOAT_EQ(shared->getFloat("_Fade"), 0.f);
    // Asking A for its material leaves B on the shared one until B asks for its own.
    EXPECT_EQ(b.sharedMaterial(), shared);

    auto mb = b.material();
    EXPECT_NE(mb, ma);
    EXPECT_FLOAT_EQ(mb->getFloat("_Fade"), 0.f);
    mb->setFloat("_Fade", 0.2f);
    EXPECT_FLOAT_EQ(ma->getFloat("_Fade"), 0.7f);
}

TEST(Renderer, AssigningAMaterialReplacesTheInstance) {
    nh::World world;
    auto red = nh::Material::make("Red"), green = nh::Material::make("Green");
    auto& r = world.createObject("Lamp").addComponent<nh::MeshRenderer>();
    r.setSharedMaterial(red);
    // Blackens the lamp's copy only, which is why red is still white at the end.
    r.material()->color = nh::colors::black;
    r.setSharedMaterial(green);
    EXPECT_EQ(r.sharedMaterial(), green);
    // Slot 0 holds the newly assigned material itself again; the next material() call makes a
    // fresh copy, named after green.
    EXPECT_FALSE(r.isInstance(0));
    EXPECT_EQ(r.material()->name(), "Green (Instance)");
    EXPECT_EQ(red->color, nh::colors::white);
}

TEST(Renderer, MissingMaterialOrPropertyGivesSafeValuesWithWarnings) {
    nh::World world;
    // Has to exist before the calls below, since it can only hold warnings logged during its life.
    nh::LogCapture cap;
    auto& r = world.createObject("Bare").addComponent<nh::MeshRenderer>();
    EXPECT_EQ(r.material(), nullptr);
    EXPECT_TRUE(cap.contains("Renderer on 'Bare' has no material"));
    auto m = nh::Material::make("M");
    EXPECT_FALSE(m->hasFloat("_Depth1"));
    EXPECT_EQ(m->getFloat("_Depth1"), 0.f);
    EXPECT_TRUE(cap.contains("Material 'M' has no float property '_Depth1'"));
}

TEST(Camera, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
    nh::World world;
    auto& plain = world.createObject("Plain").addComponent<nh::Camera>();
    auto& tagged = world.createObject("Tagged").addComponent<nh::Camera>();
    // The untagged camera was made first, so the tag has to outweigh the order of creation.
    tagged.object().setTag("MainCamera");
    EXPECT_EQ(nh::Camera::main(world), &tagged);
    tagged.setEnabled(false);
    EXPECT_EQ(nh::Camera::main(world), &plain);
    // A camera on an inactive object counts as not enabled. With the tagged one switched off as
    // well, none is left and the result is null.
    plain.object().setActive(false);
    EXPECT_EQ(nh::Camera::main(world), nullptr);
}

TEST(RenderTexture, ScreenSizedTargetIsCreatedAndReleasedWhenReplaced) {
    nh::World world;
    // The size must be set before the texture is made, because the settings' width and height are
    // read at that moment.
    world.system<nh::Screen>().setSize(800, 600);
    auto& settings = world.system<nh::RenderSettings>();
    auto& cam = world.createObject("PortalCam").addComponent<nh::Camera>();
    auto first = nh::RenderTexture::make(settings.screenWidth(), settings.screenHeight(), 24);
    cam.setTargetTexture(first);
    EXPECT_TRUE(first->created());
    EXPECT_EQ(first->width(), 800);
    EXPECT_EQ(first->depthBits(), 24);

    // The old target is released by hand before the new one takes its place. Its count of 1
    // afterwards shows that replacing it does not release it a second time.
    cam.targetTexture()->release();
    auto second = nh::RenderTexture::make(800, 600, 24);
    cam.setTargetTexture(second);
    EXPECT_FALSE(first->created());
    EXPECT_EQ(first->releaseCount(), 1);
    EXPECT_EQ(cam.targetTexture(), second);
    second->release();
    second->release();  // releasing twice is harmless
    EXPECT_EQ(second->releaseCount(), 1);
}

TEST(RenderSettings, FogStartsOffAndSwitches) {
    nh::World world;
    auto& s = world.system<nh::RenderSettings>();
    EXPECT_FALSE(s.fog());
    s.setFog(true);
    EXPECT_TRUE(s.fog());
}

TEST(Animator, TriggersAreRecordedWithTheFrameAndTakeTransitions) {
    nh::World world;
    auto& anim = world.createObject("Ui").addComponent<nh::Animator>();
    anim.setState("Shown");
    anim.addTransition("Shown", "In", "Hidden");
    anim.addTransition("Hidden", "Out", "Shown");
    // Moves the clock on first, so that the recorded frame, 2, cannot be mistaken for a zero
    // default.
    world.runFrames(2);
    anim.setTrigger("In");
    // Goes into the history like the other, although no transition names it.
    anim.setTrigger("Unused");
    ASSERT_EQ(anim.triggerHistory().size(), 2u);
    EXPECT_EQ(anim.triggerHistory()[0].name, "In");
    EXPECT_EQ(anim.triggerHistory()[0].frame, 2);
    // Transitions are taken as the frame is stepped, and the one that is taken uses up its
    // trigger.
    world.stepFrame();
    EXPECT_EQ(anim.state(), "Hidden");
    EXPECT_FALSE(anim.isTriggerSet("In"));
    EXPECT_TRUE(anim.isTriggerSet("Unused"));  // no transition takes it: it stays set
    anim.setTrigger("Out");
    world.stepFrame();
    EXPECT_EQ(anim.state(), "Shown");
}

}  // namespace
