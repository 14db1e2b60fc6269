/*
 * Drives a world frame by frame and checks which component handlers run, in what order, and what
 * is left once objects, systems or worlds are destroyed. Probe components append label:handler
 * strings to the vector behind gCalls, and a test compares that vector with the sequence it
 * expects. The fixture sets the pointer before a test body and clears it before its own members
 * are destroyed; a test without the fixture sets it itself or leaves it null. Other tests look at
 * handler counts, at lookups made inside handlers, or at World::current().
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Borrowed, not owned: whoever sets it must reset it before the vector goes out of scope, since
// probes write through it even from a world's destructor.
std::vector<std::string>* gCalls = nullptr;

// Records every lifecycle call it receives, tagged with its label.
class Probe : public nh::Component {
public:
    explicit Probe(std::string label = "p") : label_(std::move(label)) {}
    void onCreate() override { rec("create"); }
    void onEnable() override { rec("enable"); }
    void onStart() override { rec("start"); }
    void onUpdate() override { rec("update"); }
    void onLateUpdate() override { rec("late"); }
    void onDisable() override { rec("disable"); }
    void onDestroy() override { rec("destroy"); }

private:
    // A null log drops the call, so probes can also serve as plain components in tests that record
    // nothing.
    void rec(const char* what) {
        if (gCalls) gCalls->push_back(label_ + ":" + what);
    }
    std::string label_;
};

// Overrides no handler, so it gives the world nothing to call in a frame; it also serves as a type
// to search for.
class Quiet : public nh::Component {};

// TearDown runs before the members are destroyed, so the calls made while the world is torn down
// are not recorded. The world is declared after the vector and is therefore destroyed first.
struct LifecycleFixture : ::testing::Test {
    std::vector<std::string> calls;
    nh::World world;
    void SetUp() override { gCalls = &calls; }
    void TearDown() override { gCalls = nullptr; }
};

using Lifecycle = LifecycleFixture;

// Create and enable run inside addComponent, before any frame; start waits for the next frame and
// comes ahead of that frame's update.
TEST_F(Lifecycle, RunsCreateEnableThenStartBeforeFirstUpdate) {
    auto& o = world.createObject("A");
    o.addComponent<Probe>("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:create", "a:enable"}));
    world.stepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:late"}));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedWhenFirstActivated) {
    auto& o = world.createObject("A");
    o.setActive(false);
    o.addComponent<Probe>("a");
    // A whole frame passes without even a create, so an inactive object holds back the first
    // handler too, not just the updates.
    world.stepFrame();
    EXPECT_TRUE(calls.empty());
    o.setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:create", "a:enable"}));
    // With the log cleared, a second round of switching off and on shows that create is not
    // repeated: the object now gets a disable and an enable.
    calls.clear();
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:disable", "a:enable"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Adder : nh::Component {
        bool added = false;
        void onUpdate() override {
            // Without this flag the second frame would add another probe, and its create and
            // enable would spoil the expected list.
            if (!added) {
                added = true;
                object().addComponent<Probe>("late");
            }
        }
    };
    auto& o = world.createObject("A");
    o.addComponent<Adder>();
    world.stepFrame();
    // The probe was added in the middle of the update walk, yet gets neither start nor update in
    // that frame. Create and enable still ran at once, inside the call.
    EXPECT_EQ(calls, (std::vector<std::string>{"late:create", "late:enable"}));
    world.stepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"late:create", "late:enable", "late:start", "late:update", "late:late"}));
}

TEST_F(Lifecycle, DestroyHappensAtEndOfFrameAndHandlesGoEmpty) {
    auto& o = world.createObject("A");
    auto& p = o.addComponent<Probe>("a");
    // Both handles are taken while their targets live. The object's and the component's must each
    // turn empty when the frame frees them, instead of pointing at freed memory.
    nh::Ref<nh::SceneObject> ref(&o);
    nh::Ref<Probe> pref(&p);
    world.stepFrame();
    // Drops create, enable and the first frame's calls, so that the list below shows just what the
    // destroy causes. No a:update is in it: the object gets no more updates in the frame that
    // frees it.
    calls.clear();
    world.destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    world.stepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:disable", "a:destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
}

TEST_F(Lifecycle, DisabledComponentMissesUpdatesAndStartsOnlyWhenEnabled) {
    auto& o = world.createObject("A");
    auto& p = o.addComponent<Probe>("a");
    // Disabled before any frame has run, so the start is still owed. The frame below must not pay
    // it; it comes in the first frame after enabling, once, ahead of the update.
    p.setEnabled(false);
    world.stepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:create", "a:enable", "a:disable"}));
    calls.clear();
    p.setEnabled(true);
    world.stepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:enable", "a:start", "a:update", "a:late"}));
}

// The count covers registered per-frame handlers, not components: 50 Quiet components give 0,
// while one Probe gives 2 because it overrides both onUpdate and onLateUpdate. Each change is
// followed by a frame before the count is read.
TEST_F(Lifecycle, OnlyComponentsWithPerFrameHandlersTick) {
    auto& o = world.createObject("A");
    for (int i = 0; i < 50; ++i) o.addComponent<Quiet>();
    world.stepFrame();
    EXPECT_EQ(world.perFrameHandlerCount(), 0u) << "components with nothing to do are never walked";
    auto& p = o.addComponent<Probe>("a");
    world.stepFrame();
    EXPECT_EQ(world.perFrameHandlerCount(), 2u) << "one frame and one late handler, from its start on";
    p.setEnabled(false);
    world.stepFrame();
    EXPECT_EQ(world.perFrameHandlerCount(), 0u) << "a disabled component leaves the walks";
    p.setEnabled(true);
    world.stepFrame();
    EXPECT_EQ(world.perFrameHandlerCount(), 2u);
    world.destroy(o);
    world.stepFrame();
    EXPECT_EQ(world.perFrameHandlerCount(), 0u) << "nor does a destroyed one stay on them";
}

TEST_F(Lifecycle, ADestroyedComponentMissesTheRestOfItsFrameWhileOthersRunOn) {
    // Destroys another object from inside the update walk, the moment when a handler list is
    // easiest to upset.
    struct Killer : nh::Component {
        nh::SceneObject* victim = nullptr;
        void onUpdate() override {
            if (victim) world().destroy(*victim);
            // Cleared so that the destroy is asked for once; in the second frame the victim is
            // already freed and the pointer must not be used.
            victim = nullptr;
        }
    };
    // The order of creation matters here: A updates first, so B is destroyed before its own turn
    // and C comes after the gap.
    auto& a = world.createObject("A");
    auto& b = world.createObject("B");
    auto& c = world.createObject("C");
    a.addComponent<Killer>().victim = &b;
    b.addComponent<Probe>("b");
    c.addComponent<Probe>("c");
    calls.clear();
    world.stepFrame();
    // b has started before a's update destroys it; from then on it gets no handler
    // but its disable and destroy at the end of the frame. c, after it, runs as usual.
    EXPECT_EQ(calls, (std::vector<std::string>{"b:start", "c:start", "c:update", "c:late", "b:disable", "b:destroy"}))
        << ::testing::PrintToString(calls);
    calls.clear();
    world.stepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"c:update", "c:late"}));
}

TEST(World, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    struct Fixed : nh::Component {
        int steps = 0;
        void onFixedUpdate() override { ++steps; }
    };
    nh::World world;
    auto& f = world.createObject("F").addComponent<Fixed>();
    // 60 frames of 1/60 s make 1 s of game time, and 1 / 0.02 = 50 fixed steps. The tolerance of
    // one allows for a step that falls right on the end of the last frame.
    world.runFrames(60);  // one second at 60 fps, fixed step 0.02
    EXPECT_NEAR(f.steps, 50, 1);
    // At scale zero game time stops, so another 60 frames must add no fixed step although real
    // time goes on.
    world.time().setTimeScale(0.f);
    const int before = f.steps;
    world.runFrames(60);
    EXPECT_EQ(f.steps, before);
}

TEST(World, FindFirstSkipsInactiveUnlessAsked) {
    nh::World world;
    auto& a = world.createObject("A");
    a.addComponent<Quiet>();
    a.setActive(false);
    EXPECT_EQ(world.findFirst<Quiet>(), nullptr);
    EXPECT_NE(world.findFirst<Quiet>(true), nullptr);
}

TEST(World, TransformKeepsWorldPoseWhenReparented) {
    nh::World world;
    auto& p = world.createObject("P");
    p.transform().setPosition({1, 2, 3});
    p.transform().setEulerAngles({0, 90, 0});
    auto& c = world.createObject("C");
    c.transform().setPosition({1, 2, 4});
    // True keeps the world pose, so the local one must be worked out anew. The child's offset from
    // the parent is (0, 0, 1) in the world; a parent turned by 90 degrees about y maps local +x to
    // world -z, so the local offset becomes (-1, 0, 0).
    c.setParent(&p, true);
    EXPECT_NEAR(glm::distance(c.transform().position(), glm::vec3(1, 2, 4)), 0.f, 1e-5f);
    // With y turned by 90 degrees, the parent's forward is +x; the child sits one unit along world +z.
    EXPECT_NEAR(c.transform().localPosition().x, -1.f, 1e-5f);
    EXPECT_EQ(c.path(), "P/C");
}

}  // namespace

namespace {

// Looks around from within onCreate, the earliest handler, and keeps what it found for the test to
// read afterwards.
struct Finder : nh::Component {
    bool foundLater = false, foundChild = false;
    void onCreate() override {
        foundLater = world().findFirst<Quiet>() != nullptr;
        foundChild = object().getComponentInChildren<Probe>() != nullptr;
    }
};

TEST(Activation, HandlersSeeTheWholeSceneAndSubtreeAlreadyActive) {
    nh::World world;
    // The scene is made inactive so that the finder's create is held back until its child and the
    // later root B exist. In an active scene it would run inside addComponent, before either was
    // there.
    auto& scene = world.createScene("Level", "", false);
    auto& a = world.createObject("A", nullptr, &scene);
    auto& finder = a.addComponent<Finder>();
    world.createObject("Child", &a).addComponent<Probe>("c");
    world.createObject("B", nullptr, &scene).addComponent<Quiet>();
    world.activateScene(scene);
    EXPECT_TRUE(finder.foundLater);
    EXPECT_TRUE(finder.foundChild);

    // The same holds when an inactive subtree is activated.
    auto& p = world.createObject("P");
    // Deactivated before the finder is added, for the same reason: its create must wait for the
    // child below.
    p.setActive(false);
    auto& f2 = p.addComponent<Finder>();
    world.createObject("Child", &p).addComponent<Probe>("d");
    p.setActive(true);
    EXPECT_TRUE(f2.foundChild);
}

}  // namespace

namespace {

struct First : nh::EngineSystem {
    explicit First(nh::World&) {}
};
// Stays at -1 if Third's destructor never runs, so the final check for 0 also proves that the
// lookup took place.
int gFoundFirst = -1;
// Keeps a pointer to its world and uses it in the destructor, which is valid because the world
// destroys its systems during its own teardown.
struct Third : nh::EngineSystem {
    nh::World* w;
    explicit Third(nh::World& world) : w(&world) {}
    // Made before First, so destroyed after it: it must not find the freed First.
    ~Third() override { gFoundFirst = w->findSystem<First>() != nullptr ? 1 : 0; }
};

TEST(World, ATornDownWorldDisablesAndDestroysEachSceneRootLastFirstWithItsChildren) {
    // Declared outside the inner block so that it outlives the world, whose destructor is what
    // writes the calls under test.
    std::vector<std::string> calls;
    gCalls = &calls;
    {
        nh::World world;
        for (const char* name : {"a", "b", "c"}) world.createObject(name).addComponent<Probe>(name);
        nh::SceneObject& child = world.createObject("b child");
        // Created as a root and then moved under b. Within b's subtree the disables come first,
        // parent before child, and then the destroys in the same order; roots go from c back to a.
        child.setParent(world.findObjectByPath("b"), false);
        child.addComponent<Probe>("b child");
        calls.clear();
    }
    gCalls = nullptr;
    EXPECT_EQ(calls, (std::vector<std::string>{"c:disable", "c:destroy", "b:disable", "b child:disable", "b:destroy",
                                               "b child:destroy", "a:disable", "a:destroy"}));
}

// Asking for a system makes it if there is none, so the order of the two system calls fixes the
// order of creation, and with it that First is already gone when Third looks for it.
TEST(World, SystemsGoneDuringTeardownAreNotFoundBySystemsDestroyedLater) {
    {
        nh::World world;
        world.system<Third>();
        world.system<First>();
    }
    EXPECT_EQ(gFoundFirst, 0);
}

}  // namespace

TEST(World, AHandlerThrowingAnythingIsLoggedAndTheFrameGoesOn) {
    struct ThrowsInt : nh::Component {
        // An int is not a std::exception, so a handler guard that caught just that type would let
        // it through.
        void onUpdate() override { throw 42; }
    };
    struct Counts : nh::Component {
        int updates = 0;
        int late = 0;
        void onUpdate() override { ++updates; }
        void onLateUpdate() override { ++late; }
    };
    nh::World world;
    world.createObject("Bad").addComponent<ThrowsInt>();
    auto& after = world.createObject("Good").addComponent<Counts>();
    nh::LogCapture log;
    EXPECT_NO_THROW(world.runFrames(2));
    EXPECT_EQ(after.updates, 2) << "the handler after the throwing one still runs";
    EXPECT_EQ(after.late, 2) << "the rest of the frame still runs";
    EXPECT_TRUE(log.containsSubstring("onUpdate of"));
}

// A new world becomes current when it is made. Destroying one that is not current changes nothing;
// destroying the current one falls back to a world that still lives, or to null.
TEST(World, CurrentFallsBackToALivingWorldWhateverOrderWorldsGoIn) {
    auto a = std::make_unique<nh::World>();
    auto b = std::make_unique<nh::World>();
    EXPECT_EQ(nh::World::current(), b.get());
    a.reset();
    EXPECT_EQ(nh::World::current(), b.get());
    b.reset();
    EXPECT_EQ(nh::World::current(), nullptr) << "no world is left, so none is current";

    auto c = std::make_unique<nh::World>();
    auto d = std::make_unique<nh::World>();
    // Makes the older world current, so the fallback after e goes must be c, with d already
    // destroyed.
    c->makeCurrent();
    d.reset();
    EXPECT_EQ(nh::World::current(), c.get());
    auto e = std::make_unique<nh::World>();
    e.reset();
    EXPECT_EQ(nh::World::current(), c.get()) << "the world made current before the one that went";
}
