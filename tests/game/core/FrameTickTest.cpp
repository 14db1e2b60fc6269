// The frame tick as its users start it: first call one frame after the start,
// calls skipped while disabled, the end for good on deactivation or destruction.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routines/RoutineScheduler.h"
#include "game/core/Ulti.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// Starts a tick on itself and counts the calls, noting the frame of its start and of its first
// call so that the gap between them can be checked.
class Ticker : public nh::Component {
public:
    int calls = 0;
    std::int64_t startFrame = -1;
    std::int64_t firstCallFrame = -1;
    void onStart() override {
        startFrame = world().time().frameCount();
        // The lambda holds a plain this pointer, so the tick must not outlive the component; the
        // tests on destruction rely on that.
        game::Ulti::StartTick(*this, [this] { MyUpdate(); });
    }

private:
    void MyUpdate() {
        // The count is raised after the comparison, so only the first call records its frame.
        if (calls++ == 0) firstCallFrame = world().time().frameCount();
    }
};

TEST(FrameTick, FirstCallComesTheFrameAfterStart) {
    nh::World world;
    auto& t = world.createObject("A").addComponent<Ticker>();
    // The first frame only runs onStart. A run of n frames therefore gives n - 1 calls, a rule the
    // counts in the tests below are built on.
    world.stepFrame();
    EXPECT_EQ(t.calls, 0);
    world.runFrames(3);
    EXPECT_EQ(t.calls, 3);
    EXPECT_EQ(t.firstCallFrame, t.startFrame + 1);
}

// Frame 1 starts the tick and frame 2 brings one call. The three disabled frames add none, and
// they are not made up later: two more frames give 3, not 6.
TEST(FrameTick, DisabledComponentMissesCallsButKeepsItsTick) {
    nh::World world;
    auto& t = world.createObject("A").addComponent<Ticker>();
    world.runFrames(2);
    t.setEnabled(false);
    world.runFrames(3);
    EXPECT_EQ(t.calls, 1);
    t.setEnabled(true);
    world.runFrames(2);
    EXPECT_EQ(t.calls, 3);
}

TEST(FrameTick, EndsForGoodWhenItsObjectIsDeactivated) {
    nh::World world;
    auto& o = world.createObject("A");
    auto& t = o.addComponent<Ticker>();
    world.runFrames(2);
    o.setActive(false);
    world.stepFrame();
    // Activating the object again does not bring the tick back, nor does it run onStart anew;
    // either would raise the count above 1 in the next three frames.
    o.setActive(true);
    world.runFrames(3);
    EXPECT_EQ(t.calls, 1);
}

TEST(FrameTick, EndsWhenItsObjectIsDestroyed) {
    nh::World world;
    auto& o = world.createObject("A");
    o.addComponent<Ticker>();
    world.runFrames(2);
    // The world's own count is used because the component can no longer be asked after its object
    // has been destroyed.
    EXPECT_EQ(world.frameTickCount(), 1u);
    world.destroy(o);
    world.runFrames(2);
    EXPECT_EQ(world.frameTickCount(), 0u);
}

TEST(FrameTick, TwoComponentsOnOneObjectEachTickOncePerFrame) {
    nh::World world;
    auto& o = world.createObject("A");
    auto& a = o.addComponent<Ticker>();
    auto& b = o.addComponent<Ticker>();
    world.runFrames(4);
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(b.calls, 3);
}

// The tick a user starts against the routine _EmulateUpdate builds, bound to the
// object and run on the routine scheduler: the same frames get calls, whatever
// happens to the host.
class Recorder : public nh::Component {
public:
    std::vector<std::int64_t>* called = nullptr;  // outlives the component
    int destroyInLateFrame = -1;                  // destroys its object after the routine phase of that frame
    void record() { called->push_back(world().time().frameCount()); }
    void onLateUpdate() override {
        // The default of -1 matches no frame, so nothing is destroyed unless a case sets it.
        if (world().time().frameCount() == destroyInLateFrame) world().destroy(object());
    }
};

class TickedRecorder : public Recorder {
public:
    void onStart() override { game::Ulti::StartTick(*this, [this] { record(); }); }
};

// Builds by hand what StartTick stands for: the routine is bound to the object, so it ends with
// it, and handed to the scheduler with this component as its owner.
class RoutineRecorder : public Recorder {
public:
    void onStart() override {
        auto routine = game::Ulti::_EmulateUpdate([this] { record(); }, *this);
        world().system<nh::RoutineScheduler>().start(*this, nh::bindToObject(object(), std::move(routine)));
    }
};

// Each case applies the same change to both hosts in one world before each of six frames, then
// compares the frame numbers of the calls with one expected list. A difference between the two
// ways of ticking shows up as one list failing alone.
TEST(FrameTick, CallsComeInTheSameFramesAsFromTheBoundRoutineWhateverHappensToTheHost) {
    using Step = void (*)(nh::SceneObject&, Recorder&, std::int64_t frame);
    // The steps are lambdas without captures, which convert to the plain function pointer; they
    // can act only on what they are passed.
    struct Case {
        const char* name;
        Step beforeFrame;
        std::vector<std::int64_t> expected;
    };
    const std::vector<Case> cases = {
        {"left alone", [](nh::SceneObject&, Recorder&, std::int64_t) {}, {2, 3, 4, 5, 6}},
        {"disabled in frames 3 and 4",
         [](nh::SceneObject&, Recorder& r, std::int64_t f) {
             if (f == 3) r.setEnabled(false);
             if (f == 5) r.setEnabled(true);
         },
         {2, 5, 6}},
        {"deactivated and activated again before its turn",
         [](nh::SceneObject& o, Recorder&, std::int64_t f) {
             // Off and on again between two frames: no frame ever finds the object inactive, so no
             // call is lost.
             if (f == 3) {
                 o.setActive(false);
                 o.setActive(true);
             }
         },
         {2, 3, 4, 5, 6}},
        {"inactive in frame 3",
         [](nh::SceneObject& o, Recorder&, std::int64_t f) {
             // Here one whole frame passes while the object is inactive. That ends the tick, and
             // activating it before frame 4 does not help.
             if (f == 3) o.setActive(false);
             if (f == 4) o.setActive(true);
         },
         {2}},
        {"destroyed before its turn in frame 3",
         [](nh::SceneObject& o, Recorder&, std::int64_t f) {
             if (f == 3) o.world().destroy(o);
         },
         {2}},
        {"destroyed after its turn in frame 3, freed before the next",
         [](nh::SceneObject&, Recorder& r, std::int64_t f) {
             // Set before frame 1 but used in the late update of frame 3, after that frame's call;
             // so 3 is still recorded and 4 is not.
             if (f == 1) r.destroyInLateFrame = 3;
         },
         {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nh::World world;
        nh::SceneObject& a = world.createObject("Ticked");
        nh::SceneObject& b = world.createObject("Routine");
        std::vector<std::int64_t> tickedCalls, routineCalls;
        // Held as references that turn false on destruction, since some cases destroy the host
        // midway; the loop then skips the step for it but goes on stepping the world.
        const nh::Ref<Recorder> ta(&a.addComponent<TickedRecorder>());
        const nh::Ref<Recorder> rb(&b.addComponent<RoutineRecorder>());
        // Must be set before the first frame, because record writes through the pointer without a
        // check.
        ta->called = &tickedCalls;
        rb->called = &routineCalls;
        for (std::int64_t f = 1; f <= 6; ++f) {
            if (ta) c.beforeFrame(a, *ta, f);
            if (rb) c.beforeFrame(b, *rb, f);
            world.stepFrame();
        }
        EXPECT_EQ(tickedCalls, c.expected);
        EXPECT_EQ(routineCalls, c.expected);
    }
}

TEST(FrameTick, AThrowingMethodEndsItsTickAndTheOthersGoOn) {
    nh::World world;
    struct Thrower : nh::Component {
        int calls = 0;
        void onStart() override {
            game::Ulti::StartTick(*this, [this] {
                // Counted before the throw, so the call that fails is included and calls ends at
                // 1.
                ++calls;
                throw std::runtime_error("broken");
            });
        }
    };
    auto& thrower = world.createObject("A").addComponent<Thrower>();
    auto& other = world.createObject("B").addComponent<Ticker>();
    nh::LogCapture log;
    world.runFrames(4);
    EXPECT_EQ(log.count("Frame tick of Thrower on 'A' failed: broken"), 1) << "the failure is logged once";
    EXPECT_EQ(thrower.calls, 1);
    EXPECT_EQ(other.calls, 3);
    // Only the tick of the other component is left; the failed one was removed, not merely
    // skipped.
    EXPECT_EQ(world.frameTickCount(), 1u);
}

TEST(FrameTick, CannotBeReset) {
    nh::World world;
    auto& t = world.createObject("A").addComponent<Ticker>();
    auto routine = game::Ulti::_EmulateUpdate([] {}, t);
    EXPECT_EQ(routine->step, 0);
    // The first move only takes the routine from step 0 to step 1 and reports that there is more
    // to come; from there it can go forward but not back.
    EXPECT_TRUE(routine->moveNext());
    EXPECT_EQ(routine->step, 1);
    EXPECT_THROW(routine->reset(), std::logic_error);
}

}  // namespace
