// World services that scenes and tests lean on: installed systems, moving roots
// between scenes, the longest frame, and looking up a component among parents.
#include "engine/core/ComponentCast.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A system that counts the frames it sees and says when it is gone.
struct Counter : nh::EngineSystem {
    explicit Counter(nh::World&) {}  // what world.system<Counter>() would make when none is installed
    // The pointer is borrowed, so the vector must outlive the world that owns the system; the test
    // declares it before the world for that reason.
    Counter(std::string label, std::vector<std::string>* gone) : label(std::move(label)), gone(gone) {}
    ~Counter() override {
        // Null for a counter made by the world itself, which has nowhere to report to.
        if (gone) gone->push_back(label);
    }
    void onRoutines(nh::World&) override { ++frames; }
    std::string label;
    std::vector<std::string>* gone = nullptr;
    int frames = 0;
};

// The type is the key: installing a second Counter takes the place of the first, and
// system<Counter>() then hands out the new one.
TEST(World, AnInstalledSystemReplacesTheOneInUseAndRunsInItsPlace) {
    std::vector<std::string> gone;
    nh::World world;
    auto& first = world.installSystem(std::make_unique<Counter>("first", &gone));
    EXPECT_EQ(&world.system<Counter>(), &first);
    world.runFrames(2);
    EXPECT_EQ(first.frames, 2);

    // From here on the reference first is dangling, since the replaced system is destroyed inside
    // this call.
    auto& second = world.installSystem(std::make_unique<Counter>("second", &gone));
    EXPECT_EQ(gone, (std::vector<std::string>{"first"})) << "the replaced system is released at once";
    EXPECT_EQ(&world.system<Counter>(), &second);
    world.runFrames(3);
    EXPECT_EQ(second.frames, 3) << "only the new system runs, once a frame";
}

TEST(World, ARootMovedToAnotherSceneLeavesAndStaysWithThatScene) {
    nh::World world;
    nh::Scene& a = world.createScene("A");
    nh::Scene& b = world.createScene("B");
    nh::SceneObject& root = world.createObject("Root", nullptr, &a);
    nh::SceneObject& child = world.createObject("Child", &root);
    nh::SceneObject& stay = world.createObject("Stay", nullptr, &a);

    // Asking to move a child leaves it where it was; the call has no effect instead of splitting
    // the child from its root.
    world.moveToScene(child, b);  // only roots move
    EXPECT_EQ(child.scene(), &a);

    world.moveToScene(root, b);
    EXPECT_EQ(root.scene(), &b);
    EXPECT_EQ(child.scene(), &b) << "children go with their root";
    // Handles are needed because the objects are about to be freed, and plain references could not
    // tell whether they still exist.
    nh::Ref<nh::SceneObject> rootRef(&root), childRef(&child), stayRef(&stay);

    // Unloading is followed by a frame before the handles are checked, so that the scene's objects
    // are gone by then. Stay, never moved, is the one that goes here.
    world.unloadScene(a);
    world.runFrames(1);
    EXPECT_TRUE(rootRef) << "unloading the old scene leaves the moved root alone";
    EXPECT_TRUE(childRef);
    EXPECT_FALSE(stayRef);

    world.unloadScene(b);
    world.runFrames(1);
    EXPECT_FALSE(rootRef) << "the moved root goes with the scene it was moved to";
    EXPECT_FALSE(childRef);
}

TEST(World, ALongFrameAdvancesGameTimeByTheMaximumButRealTimeByAllOfIt) {
    struct Fixed : nh::Component {
        int steps = 0;
        void onFixedUpdate() override { ++steps; }
    };
    nh::World world;
    auto& f = world.createObject("F").addComponent<Fixed>();
    world.time().setMaximumDeltaTime(0.1f);
    // Zero and negative values leave the earlier 0.1 in place, as the assertion below confirms.
    world.time().setMaximumDeltaTime(0.f);  // ignored: a frame must be able to advance
    world.time().setMaximumDeltaTime(-1.f);
    ASSERT_FLOAT_EQ(world.time().maximumDeltaTime(), 0.1f);

    // Game time moves by the clamped 0.1 s, which is 0.1 / 0.02 = 5 fixed steps; the full two
    // seconds would have meant 100.
    world.step(2.0f);  // a two-second hitch
    EXPECT_NEAR(world.time().time(), 0.1, 1e-6);
    EXPECT_NEAR(world.time().unscaledTime(), 2.0, 1e-6);
    EXPECT_NEAR(world.time().deltaTime(), 0.1f, 1e-6);
    EXPECT_EQ(f.steps, 5) << "fixed steps catch up only with the clamped game time";
}

TEST(SceneObject, AComponentInParentIsFoundOnItselfFirstThenUpTheChainPassingOverInactiveObjects) {
    struct Mark : nh::Component {};
    nh::World world;
    auto& top = world.createObject("Top");
    auto& mid = world.createObject("Mid", &top);
    auto& leaf = world.createObject("Leaf", &mid);
    // Marks are added from the top down, so each new one is nearer to the leaf and must win over
    // those found before.
    auto& onTop = top.addComponent<Mark>();
    EXPECT_EQ(leaf.getComponentInParent<Mark>(), &onTop);
    auto& onMid = mid.addComponent<Mark>();
    EXPECT_EQ(leaf.getComponentInParent<Mark>(), &onMid) << "the nearest parent wins";
    auto& onLeaf = leaf.addComponent<Mark>();
    EXPECT_EQ(leaf.getComponentInParent<Mark>(), &onLeaf) << "the object itself comes first";

    // Now the chain is switched off from the bottom up, and the answer climbs with it from leaf to
    // mid to top to null. The search goes on past an inactive object instead of ending there.
    leaf.setActive(false);
    EXPECT_EQ(leaf.getComponentInParent<Mark>(), &onMid) << "inactive objects are passed over";
    mid.setActive(false);
    EXPECT_EQ(leaf.getComponentInParent<Mark>(), &onTop);
    onTop.object().setActive(false);
    EXPECT_EQ(leaf.getComponentInParent<Mark>(), nullptr) << "a wholly inactive chain finds nothing";
    EXPECT_EQ(world.createObject("Lone").getComponentInParent<Mark>(), nullptr);
}

// Components asked for by a base class in turns, so that every type's kept answer
// is read again after others were asked: the same answers as dynamic_cast, an
// interface included.
struct Shape : nh::Component {};
struct Round : Shape {};
// Being final, nothing can derive from it, so an object is a Ball just when that is its exact
// type.
struct Ball final : Round {};
struct Cube : Shape {};
struct Lamp : nh::Component {};
// Not a Component, so a component can be turned into it only by looking at the object's real type
// at run time.
struct Glows {
    virtual ~Glows() = default;
};
// With two base classes the Glows part sits at a different address from the Component part, so a
// right cast has to adjust the pointer and not just answer yes or no.
struct GlowingCube : Cube, Glows {};

TEST(SceneObject, ComponentsFoundByABaseClassAreThoseADynamicCastFinds) {
    nh::World world;
    nh::SceneObject& o = world.createObject("Things");
    std::vector<nh::Component*> all = {&o.addComponent<Lamp>(), &o.addComponent<Round>(), &o.addComponent<Ball>(),
                                       &o.addComponent<Cube>(), &o.addComponent<GlowingCube>()};
    for (int round = 0; round < 3; ++round) {
        for (nh::Component* c : all) {
            // Comparing pointers, not just null or not null, also catches a wrong offset. The Lamp
            // gives null in all four casts.
            EXPECT_EQ(nh::componentCast<Shape>(c), dynamic_cast<Shape*>(c));
            EXPECT_EQ(nh::componentCast<Round>(c), dynamic_cast<Round*>(c));
            EXPECT_EQ(nh::componentCast<Ball>(c), dynamic_cast<Ball*>(c));
            EXPECT_EQ(nh::componentCast<Glows>(c), dynamic_cast<Glows*>(c));
        }
    }
    // Four of the five are shapes: Round, Ball, Cube and GlowingCube.
    EXPECT_EQ(o.getComponents<Shape>().size(), 4u);
    // Both the Round and the Ball would match; the one added first is returned.
    EXPECT_EQ(o.getComponent<Round>(), all[1]);
    EXPECT_EQ(o.getComponent<Glows>(), dynamic_cast<Glows*>(all[4]));
    EXPECT_EQ(nh::componentCast<Shape>(nullptr), nullptr);
}

}  // namespace
