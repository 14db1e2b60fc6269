/*
 * Changes scenes by name and checks, frame by frame, which objects are live and which scene is
 * active. Most tests begin with the scene hall loaded by the fixture's constructor, then ask the
 * loader for cellar, for a scene with errors or for a name it doesn't know. Stepping the world
 * moves asynchronous operations forward and carries out a load that was asked for during a frame.
 * Whatever goes wrong, the running scene has to stay as it was. The last test parses a scene list
 * on its own and needs no loaded scene.
 */
#include "ContentFixture.h"

using nh::content::LoadMode;
using probe::Probe;

namespace {

// Loads a scene from its onUpdate, as a game component would.
struct Switcher : nh::Component {
    // Has to be filled in before the first frame, because the first onUpdate reads it.
    std::string scene;
    // Set before the load is asked for, so later frames don't ask again.
    bool done = false;
    void onUpdate() override {
        if (done) return;
        done = true;
        nh::content::SceneLoader::of(world()).loadScene(scene);
    }
};

// Being found isn't enough: an object that is inactive, sits under an inactive parent or is
// already marked for destruction counts as not live. A missing path gives false, so tests can ask
// about objects that may not exist.
bool live(nh::World& w, const std::string& path) {
    nh::SceneObject* o = w.findObjectByPath(path);
    return o && o->activeInHierarchy() && !o->destroying();
}

}  // namespace

class SceneLoaderTest : public ContentTest {
protected:
    // A constructor can't use the ASSERT macros, since they return from the function, so a failure
    // here is recorded and the test body still runs.
    SceneLoaderTest() { EXPECT_TRUE(loader().loadScene("hall")); }
};

// No frame is stepped here, so a load asked for outside a frame has to be live as soon as
// loadScene() returns.
TEST_F(SceneLoaderTest, TheSceneListNamesTheFirstScene) {
    EXPECT_EQ(loader().sceneList().first(), "hall");
    EXPECT_EQ(loader().sceneList().buildIndex("cellar"), 1);
    EXPECT_EQ(world.activeScene()->name(), "hall");
    EXPECT_TRUE(live(world, "Hall"));
}

TEST_F(SceneLoaderTest, ASingleLoadReplacesEverySceneButKeepsMarkedObjects) {
    ASSERT_TRUE(loader().loadScene("cellar"));
    world.stepFrame();
    EXPECT_FALSE(live(world, "Hall"));
    EXPECT_TRUE(live(world, "Cellar"));
    EXPECT_TRUE(live(world, "Keeper"));
    // Keeper outlives the change because it belongs to a persistent scene, not to the one being
    // replaced.
    EXPECT_TRUE(world.findObjectByPath("Keeper")->scene()->isPersistent());
    EXPECT_EQ(world.activeScene()->name(), "cellar");
    EXPECT_EQ(find("Cellar")->target.get(), world.findObjectByPath("Cellar/Shelf"));
}

// Adding a scene doesn't make it the active one; that takes setActiveScene(), which works at once,
// without a frame.
TEST_F(SceneLoaderTest, AnAdditiveLoadKeepsTheLoadedScenesAndTheActiveOne) {
    ASSERT_TRUE(loader().loadScene("cellar", LoadMode::Additive));
    world.stepFrame();
    EXPECT_TRUE(live(world, "Hall"));
    EXPECT_TRUE(live(world, "Cellar"));
    EXPECT_EQ(world.activeScene()->name(), "hall");
    EXPECT_TRUE(loader().setActiveScene("cellar"));
    EXPECT_EQ(world.activeScene()->name(), "cellar");
}

// Progress goes 0, 0.45, 0.9 over two frames, and the third switches the scenes and jumps to 1.
// Until then the old scene stays live, so 0.9 means ready but not yet shown.
TEST_F(SceneLoaderTest, AnAsyncLoadRunsItsProgressToPointNineAndCompletesOnALaterFrame) {
    auto op = loader().loadSceneAsync("cellar");
    int completions = 0;
    // Registered before any frame runs; the callback has to come exactly once, with the switch.
    op->onCompleted([&](nh::content::SceneOperation&) { ++completions; });
    EXPECT_FLOAT_EQ(op->progress(), 0.f);
    EXPECT_FALSE(op->isDone());
    world.stepFrame();
    EXPECT_FLOAT_EQ(op->progress(), 0.45f);
    world.stepFrame();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(live(world, "Cellar"));  // built, not live yet
    EXPECT_TRUE(live(world, "Hall"));
    world.stepFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(live(world, "Cellar"));
    EXPECT_FALSE(live(world, "Hall"));
    EXPECT_TRUE(live(world, "Keeper"));
    EXPECT_EQ(op->scene(), world.activeScene());
}

// Unloading takes two frames: after the first the objects are no longer live, and after the second
// the scene itself is gone and the operation is done.
TEST_F(SceneLoaderTest, AnAsyncUnloadDropsTheSceneOnALaterFrame) {
    ASSERT_TRUE(loader().loadScene("cellar", LoadMode::Additive));
    auto op = loader().unloadSceneAsync("cellar");
    EXPECT_FALSE(op->isDone());
    world.stepFrame();
    EXPECT_FALSE(live(world, "Cellar"));
    EXPECT_FALSE(op->isDone());
    world.stepFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world.findScene("cellar"), nullptr);
    EXPECT_TRUE(live(world, "Hall"));
    // Unloading a scene that isn't loaded still returns an operation, already failed, so callers
    // needn't test for null.
    EXPECT_TRUE(loader().unloadSceneAsync("cellar")->failed());
}

// A name must match an entry of the scene list exactly. The file path of a listed scene is not its
// name, and Cellar differs from cellar by case. The plain load answers false, while the
// asynchronous one returns an operation that has failed before any frame.
TEST_F(SceneLoaderTest, NamesOutsideTheSceneListAreRefusedWithAWarning) {
    nh::LogCapture cap;
    EXPECT_FALSE(loader().loadScene("scenes/cellar.yaml"));
    EXPECT_FALSE(loader().loadScene("../../ContentFixture.h"));
    EXPECT_TRUE(loader().loadSceneAsync("Cellar")->failed());
    EXPECT_TRUE(cap.contains("Scene 'scenes/cellar.yaml' is not in the build's scene list"));
    EXPECT_TRUE(cap.contains("Scene 'Cellar' is not in the build's scene list"));
    world.stepFrame();
    EXPECT_TRUE(live(world, "Hall"));
}

TEST_F(SceneLoaderTest, ASceneWithErrorsIsNotLoadedAndTheGameStaysWhereItIs) {
    nh::LogCapture cap;
    EXPECT_FALSE(loader().loadScene("bad"));
    ASSERT_EQ(loader().lastErrors().size(), 1u);
    EXPECT_EQ(loader().lastErrors()[0].toString(),
              "scenes/bad.yaml:4:24: object 'Broken', component 'Probe', field 'speed': expected a number, got 'quick'");
    EXPECT_TRUE(cap.contains("Scene 'bad' not loaded: scenes/bad.yaml:4:24: object 'Broken', component 'Probe', field "
                             "'speed': expected a number, got 'quick'"));
    auto op = loader().loadSceneAsync("bad");
    auto missing = loader().loadSceneAsync("missing");
    // Three frames are what a successful asynchronous load needs, so both failures must be known
    // by then.
    world.runFrames(3);
    EXPECT_TRUE(op->isDone() && op->failed());
    EXPECT_TRUE(missing->isDone() && missing->failed());
    // With no file to point into, the message carries no line or column.
    EXPECT_EQ(missing->errors().at(0).toString(), "scenes/missing.yaml: no such file");
    EXPECT_TRUE(live(world, "Hall"));
    EXPECT_EQ(world.activeScene()->name(), "hall");
    EXPECT_EQ(world.findObjectByPath("Broken"), nullptr);
}

// Hall carries the component that asks for the load and belongs to the scene being replaced, so it
// has to stay live until the frame that runs its handler is over. The switch comes with the second
// step.
TEST_F(SceneLoaderTest, ALoadAskedForDuringAFrameGoesLiveInTheNextFrame) {
    auto& s = world.findObjectByPath("Hall")->addComponent<Switcher>();
    s.scene = "cellar";
    world.stepFrame();  // onUpdate asks for the load
    EXPECT_TRUE(live(world, "Hall"));
    EXPECT_FALSE(live(world, "Cellar"));
    world.stepFrame();
    EXPECT_TRUE(live(world, "Cellar"));
    EXPECT_FALSE(live(world, "Hall"));
}

TEST_F(ContentTest, TheSceneListRefusesPathsOutsideTheContentFolder) {
    nh::content::ContentErrors errs;
    auto list = nh::content::SceneList::parse(
        "first: Nowhere\nscenes:\n  a: scenes/a.yaml\n  b: /etc/passwd\n  c: ../c.yaml\n", "scenes.yaml", registry,
        errs);
    EXPECT_FALSE(list);
    ASSERT_EQ(errs.size(), 3u) << nh::content::joinErrors(errs);
    EXPECT_EQ(errs[0].toString(),
              "scenes.yaml:4:6: scene 'b': content path '/etc/passwd' is absolute; content paths are relative to the "
              "content folder");
    EXPECT_EQ(errs[1].toString(), "scenes.yaml:5:6: scene 'c': content path '../c.yaml' leaves the content folder");
    EXPECT_EQ(errs[2].toString(), "scenes.yaml:1:8: first scene 'Nowhere' is not in the list");
}
