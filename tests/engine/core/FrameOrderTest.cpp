// One frame with physics, routines, ui and sound, watched step by step: the order
// of phases and of the systems within each is the declared one, whichever system
// was made first.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace nh {
namespace {

using Steps = std::vector<std::string>;

// Every handler of the falling body, and a routine that looks at the body after each fixed step.
class BodyProbe : public Component {
public:
    // Holds a pointer, so the list has to exist for as long as handlers can run.
    explicit BodyProbe(Steps& steps) : steps_(&steps) {}
    void onStart() override {
        rec("body onStart");
        // The routine runs up to its first wait right here, which is why its first step directly
        // follows onStart in the expected frame.
        startRoutine(*this, afterFixedSteps());
    }
    void onFixedUpdate() override { rec("body onFixedUpdate"); }
    void onUpdate() override { rec("body onUpdate"); }
    void onLateUpdate() override { rec("body onLateUpdate"); }
    void onTriggerEnter(Component&) override { rec("body onTriggerEnter"); }

private:
    // Compares the body's height before and after the wait. The body falls, so a lower height
    // proves that physics moved it before the scheduler resumed the routine; with the two swapped,
    // the heights would be equal and the other text would be recorded.
    Routine afterFixedSteps() {
        rec("routine first step");
        for (;;) {
            const float before = transform().position().y;
            co_yield Wait::fixedStep();
            rec(transform().position().y < before ? "routine sees the stepped body" : "routine sees the body unstepped");
        }
    }
    void rec(std::string s) { steps_->push_back(std::move(s)); }
    Steps* steps_;
};

struct PressProbe : Component, PointerHandler {
    explicit PressProbe(Steps& steps) : steps_(&steps) {}
    void onPointerDown(const PointerEvent&) override { steps_->push_back("widget onPointerDown"); }
    Steps* steps_;
};

// Takes the list by reference and keeps that reference across waits. Unlike the body's routine it
// doesn't run when started: its first step appears in the routines phase of the frame.
Routine sharedRoutine(Steps& steps) {
    for (;;) {
        steps.push_back("shared routine step");
        co_yield Wait::frame();
    }
}

// The systems of the frame, each made by one entry, in the order the test chooses.
struct Maker {
    const char* name;
    // Matched against the dynamic type of a system when the trace reports one.
    std::type_index type;
    void (*make)(World&);
};
// The lambda captures nothing, as T is fixed at compile time, so it converts to the plain function
// pointer that Maker stores.
template <typename T>
Maker maker(const char* name) {
    return {name, typeid(T), [](World& w) { w.system<T>(); }};
}
// The position in this list is the number used by the orders in the test, so 3 is SoundManager and
// 4 is PhysicsSystem. Moving or adding an entry means going over those orders as well.
const std::vector<Maker>& makers() {
    static const std::vector<Maker> all = {
        maker<Input>("Input"),
        maker<UiSystem>("UiSystem"),
        maker<AudioSystem>("AudioSystem"),
        maker<SoundManager>("SoundManager"),
        maker<PhysicsSystem>("PhysicsSystem"),
        maker<RoutineScheduler>("RoutineScheduler"),
        maker<TweenSystem>("TweenSystem"),
    };
    return all;
}
// The reference gives typeid the system's real type. The fallback name matches no pair in kActs,
// so an unexpected system would leave no step; the check on the number of systems is what reveals
// it.
std::string nameOf(const EngineSystem& s) {
    for (const Maker& m : makers())
        if (m.type == typeid(s)) return m.name;
    return "another system";
}

// The phases in which each system does something (it is called in every phase).
const std::set<std::pair<std::string, std::string>> kActs = {
    {"input", "Input"},           {"input", "UiSystem"},           {"input", "AudioSystem"},
    {"input", "SoundManager"},    {"fixed step", "PhysicsSystem"}, {"fixed step", "RoutineScheduler"},
    {"routines", "RoutineScheduler"}, {"tweens", "TweenSystem"},   {"render", "UiSystem"},
    {"render", "AudioSystem"},    {"end of frame", "RoutineScheduler"},
};

// The first frame of a small level, its systems made in `order` (indices into makers()).
Steps firstFrame(const std::vector<int>& order) {
    World world;
    world.setSimulatedFrameRate(50);  // one fixed step a frame
    // An empty order makes nothing here, and the systems then come into being as the setup below
    // first uses them.
    for (int i : order) makers()[i].make(world);

    // The world is declared first and so is destroyed after this list; nothing that runs during
    // its teardown may record a step.
    Steps steps;
    SceneObject& floor = world.createObject("Trigger");
    floor.addComponent<BoxCollider>().isTrigger = true;
    SceneObject& body = world.createObject("Body");
    // Near enough to the trigger at the origin that the first physics step already reports the
    // contact.
    body.transform().setPosition({0, 0.5f, 0});
    body.addComponent<BoxCollider>();
    body.addComponent<Rigidbody>();
    body.addComponent<BodyProbe>(steps);

    SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    SceneObject& panel = world.createObject("Panel", &canvas);
    auto& rect = panel.addComponent<RectTransform>();
    // The anchors stretch the panel over the whole canvas, so the touch at (100, 100) lands on it.
    rect.anchorMin = glm::vec2(0.f);
    rect.anchorMax = glm::vec2(1.f);
    panel.addComponent<Image>();
    panel.addComponent<PressProbe>(steps);
    // Begun before the frame, so the input phase of that first frame delivers it.
    world.system<Input>().scripted().beginTouch(0, {100, 100});

    world.system<SoundManager>().PlayMusic(
        std::make_shared<const AudioClip>("music", 1000, 1, std::vector<float>(1000, 0.25f)), 1.f, true, false, 1.f,
        1.f);
    startShared(sharedRoutine(steps));
    // A delay of zero still waits for the delayed calls phase, after onUpdate, and doesn't run on
    // the spot.
    world.delayedCalls().invoke(*body.getComponent<BodyProbe>(), "Due", 0.f, [&] { steps.push_back("delayed call"); });
    world.startFrameTick(*body.getComponent<BodyProbe>(), [&] { steps.push_back("body frame tick"); });
    float tweened = 0.f;
    // The setter records each call. The expected frame has a single tween step, so starting the
    // tween must not call it.
    world.system<TweenSystem>().to(
        &body, [&] { return tweened; },
        [&](float v) {
            tweened = v;
            steps.push_back("tween step");
        },
        1.f, 10.f);

    EXPECT_EQ(world.systems().size(), makers().size()) << "the level uses exactly the systems under test";
    // Installed after the setup, so only the frame itself is recorded. A null system marks a phase
    // of the world's own, such as onUpdate, and is noted by phase name alone. Systems are called
    // in phases where they have nothing to do, and kActs filters those calls out to keep the
    // expected list readable.
    world.setFrameTrace([&](const char* phase, const EngineSystem* system) {
        if (!system) {
            steps.push_back(phase);
            return;
        }
        const std::string name = nameOf(*system);
        if (kActs.count({phase, name})) steps.push_back(std::string(phase) + ": " + name);
    });
    world.stepFrame();
    // The trace refers to the local list, so it's removed before the function returns.
    world.setFrameTrace(nullptr);
    return steps;
}

// A phase or system is noted before it acts, so the steps it causes come right below it: the press
// follows UiSystem, and the trigger follows PhysicsSystem. The whole list is compared, so a
// missing, repeated or additional step fails as surely as a swapped one.
const Steps kFrame = {
    "input: Input",
    "input: UiSystem",
    "widget onPointerDown",
    "input: AudioSystem",
    "input: SoundManager",
    "onStart",
    "body onStart",
    "routine first step",
    "onFixedUpdate",
    "body onFixedUpdate",
    "fixed step: PhysicsSystem",
    "body onTriggerEnter",
    "fixed step: RoutineScheduler",
    "routine sees the stepped body",
    "onUpdate",
    "body onUpdate",
    "delayed calls",
    "delayed call",
    "frame ticks",
    "body frame tick",
    "routines: RoutineScheduler",
    "shared routine step",
    "tweens: TweenSystem",
    "tween step",
    "onLateUpdate",
    "body onLateUpdate",
    "render: UiSystem",
    "render: AudioSystem",
    "end of frame: RoutineScheduler",
    "destruction",
};

TEST(FrameOrder, PhasesAndSystemsRunInTheDeclaredOrderWhicheverSystemWasMadeFirst) {
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5, 6},  // the frame's own order
        {6, 5, 4, 3, 2, 1, 0},  // the reverse: routines before physics, sound before its audio clock
        {3, 1, 5, 4, 0, 6, 2},  // mixed
        {},                     // each made on first use by the level
    };
    // Every order gets a new world, and the frame must come out identical. The trace line prints
    // the order that failed.
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        EXPECT_EQ(firstFrame(order), kFrame);
    }
}

}  // namespace
}  // namespace nh
