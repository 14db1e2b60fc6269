// Steps that play the game as a player does: keys, the on-screen joystick, drags
// of the touch field, fingers, taps on widgets, and the two set-ups that move the
// player (face, teleport).
#include "app/scenario/StepTable.h"

#include "engine/content/ValueText.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace nh::app {

namespace {

using content::Node;
using Problem = std::optional<std::string>;

// One above kMaxFinger, so a touch step, whose ids end at 99, cannot take over the finger that
// holds the joystick.
constexpr int kStickFinger = 100;
constexpr int kMaxFinger = 99;

// Shared by the three key steps. Refusing unknown names here lets the run functions pass the text
// on without testing it.
Problem checkKey(const Node& v, std::string_view name) {
    if (!v.isScalar() || v.scalar.empty()) return "'" + std::string(name) + "' takes a key name";
    if (!Input::isKeyName(v.scalar))
        return "unknown key '" + v.scalar +
               "' (a letter, digit or sign, escape, space, return, backspace, tab, up, down, left, right, "
               "left/right shift, ctrl or alt)";
    return std::nullopt;
}

int runKey(ScenarioRun& run, const Step& s) {
    run.input().tapKey(s.value->scalar);
    return -1;
}
// Sends only the press; a key_release step with the same name sends the matching release.
int runKeyHold(ScenarioRun& run, const Step& s) {
    run.input().pressKey(s.value->scalar);
    return -1;
}
int runKeyRelease(ScenarioRun& run, const Step& s) {
    run.input().releaseKey(s.value->scalar);
    return -1;
}

Problem checkPair(const Node& v, std::string_view name) {
    if (!shape::isPair(v)) return "'" + std::string(name) + "' takes [x, y]";
    return std::nullopt;
}

// Places the stick's own finger at the given direction and keeps it there across steps, with
// run.stickHeld remembering whether it is down. [0, 0] lifts it.
int runStick(ScenarioRun& run, const Step& s) {
    const glm::vec2 dir = shape::pair(*s.value);
    FixedJoystick* stick = run.world().findFirst<FixedJoystick>();
    if (!stick) return run.error(*s.value, "no on-screen joystick is loaded");
    const Rect r = stick->screenRect();
    // Half the shorter side, scaled by handleRange: a 200 by 160 widget with range 1 gives 80
    // pixels, so [1, 0] puts the finger 80 pixels right of the centre.
    const float radius = std::min(r.size.x, r.size.y) * 0.5f * stick->handleRange;
    const glm::vec2 centre = r.center();
    // Each axis is clamped on its own, so [1, 1] is not shortened to a unit vector and lands about
    // 1.41 radii from the centre.
    const glm::vec2 at = centre + glm::vec2(std::clamp(dir.x, -1.f, 1.f), std::clamp(dir.y, -1.f, 1.f)) * radius;
    auto& in = run.input();
    // Letting go of a stick that is not held sends no touch event.
    if (dir == glm::vec2(0.f)) {
        if (run.stickHeld) in.endTouch(kStickFinger, centre);
        run.stickHeld = false;
    } else if (!run.stickHeld) {
        // Pressed on the centre (inside the widget), then moved out to the direction in the same frame.
        in.beginTouch(kStickFinger, centre);
        in.moveTouch(kStickFinger, at);
        run.stickHeld = true;
    } else {
        // Already held: the finger slides straight to the new direction without a new press.
        in.moveTouch(kStickFinger, at);
    }
    return -1;
}

// Drags by an offset in pixels from a chosen starting point. On a 1280 by 720 screen without a
// touch field the start is (960, 360), so [100, 0] ends at (1060, 360).
int runDrag(ScenarioRun& run, const Step& s) {
    const glm::vec2 by = shape::pair(*s.value);
    // On the game's touch field if it has one on the screen, else on the right half of the screen.
    glm::vec2 from = run.world().system<Screen>().size() * glm::vec2(0.75f, 0.5f);
    // The hook is optional, and a field it returns is used only if it has a Widget or
    // RectTransform to take a centre from.
    const auto& hooks = run.registry().scriptingHooks();
    if (SceneObject* field = hooks.touchField ? hooks.touchField(run.world()) : nullptr;
        field && (field->getComponent<Widget>() || field->getComponent<RectTransform>()))
        from = ScenarioRun::centreOf(*field);
    // The mouse pointer: pressed in the next frame, moved by the drag in the one after, then released.
    auto& in = run.input();
    in.moveMouse(from, 0);
    in.pressMouse(0, from, 0);
    // The last argument delays the event by that many frames. Press, move and release fall in
    // frames 0, 1 and 2, so the game sees the button held while the pointer travels.
    in.moveMouse(from + by, 1);
    in.releaseMouse(0, from + by, 2);
    return -1;
}

// Accepts the shape of one touch only. Whether the finger is already down depends on earlier
// steps, so runTouch() tests that.
Problem checkTouch(const Node& v, std::string_view name) {
    const char* usage = "'touch' takes {id: 0 to 99, phase: down, move or up, at: [x, y]}";
    if (!v.isMap()) return usage;
    for (auto& [key, x] : v.map)
        if (key != "id" && key != "phase" && key != "at") return "unknown key '" + key + "' in 'touch' (id, phase, at)";
    const Node* id = v.get("id");
    const Node* phase = v.get("phase");
    const Node* at = v.get("at");
    // The position is required in each phase, including up.
    if (!id || !phase || !at) return usage;
    const Value idValue = content::valueFromNode(*id);
    // As with other whole numbers in steps, a quoted id is refused, and the type is tested before
    // asInt().
    if (id->quoted || !std::holds_alternative<std::int64_t>(idValue.data) || idValue.asInt() < 0 ||
        idValue.asInt() > kMaxFinger)
        return "a finger's 'id' is a whole number from 0 to 99";
    if (!phase->isScalar() || (phase->scalar != "down" && phase->scalar != "move" && phase->scalar != "up"))
        return "a finger's 'phase' is down, move or up";
    if (!shape::isPair(*at)) return "a finger is 'at' [x, y] in screen pixels";
    return std::nullopt;
}

// Keeps run.fingersDown in step with the events sent: a finger must go down before it can move or
// lift, and cannot go down twice. Breaking that order is a step error and sends nothing.
int runTouch(ScenarioRun& run, const Step& s) {
    const Node& v = *s.value;
    const int id = static_cast<int>(content::valueFromNode(*v.get("id")).asInt());
    const std::string& phase = v.get("phase")->scalar;
    const glm::vec2 at = shape::pair(*v.get("at"));
    const bool down = run.fingersDown.count(id) != 0;
    auto& in = run.input();
    if (phase == "down") {
        if (down) return run.error(v, "finger " + std::to_string(id) + " is already down");
        in.beginTouch(id, at);
        run.fingersDown.insert(id);
    } else {
        if (!down) return run.error(v, "finger " + std::to_string(id) + " is not down");
        if (phase == "move") {
            in.moveTouch(id, at);
        } else {
            // Once erased, the same id may go down again in a later step.
            in.endTouch(id, at);
            run.fingersDown.erase(id);
        }
    }
    return -1;
}

// Raw input events, as a recorded session writes them (SessionRecorder.h).
const std::pair<const char*, InputEvent::Kind> kEventKinds[] = {
    {"KeyDown", InputEvent::Kind::KeyDown},       {"KeyUp", InputEvent::Kind::KeyUp},
    {"MouseMove", InputEvent::Kind::MouseMove},   {"MouseButtonDown", InputEvent::Kind::MouseButtonDown},
    {"MouseButtonUp", InputEvent::Kind::MouseButtonUp}, {"TouchBegin", InputEvent::Kind::TouchBegin},
    {"TouchMove", InputEvent::Kind::TouchMove},   {"TouchEnd", InputEvent::Kind::TouchEnd},
    {"TouchCancel", InputEvent::Kind::TouchCancel}, {"ButtonDown", InputEvent::Kind::ButtonDown},
    {"ButtonUp", InputEvent::Kind::ButtonUp},     {"Text", InputEvent::Kind::Text},
    {"MouseWheel", InputEvent::Kind::MouseWheel}, {"MouseDelta", InputEvent::Kind::MouseDelta},
    {"PadButtonDown", InputEvent::Kind::PadButtonDown}, {"PadButtonUp", InputEvent::Kind::PadButtonUp},
    {"PadAxis", InputEvent::Kind::PadAxis},       {"PadConnected", InputEvent::Kind::PadConnected},
    {"PadDisconnected", InputEvent::Kind::PadDisconnected},
};

// Turns one node into an input event, or returns nothing and puts the reason in why. checkEvents()
// uses it to validate and runEvents() to build, so the two accept the same events.
std::optional<InputEvent> eventOf(const Node& n, std::string& why) {
    if (!n.isMap() || !n.get("kind") || !n.get("kind")->isScalar()) {
        why = "an event is {kind: KeyDown, key: e} (also button, finger, at)";
        return std::nullopt;
    }
    InputEvent e;
    const std::string& kind = n.get("kind")->scalar;
    // Names are matched exactly, including upper and lower case.
    auto k = std::find_if(std::begin(kEventKinds), std::end(kEventKinds), [&](auto& p) { return kind == p.first; });
    if (k == std::end(kEventKinds)) {
        why = "unknown event kind '" + kind + "'";
        return std::nullopt;
    }
    e.kind = k->second;
    for (auto& [key, x] : n.map) {
        const Value v = content::valueFromNode(x);
        // Already handled above; without this skip it would fall through to the error for unknown
        // fields.
        if (key == "kind") continue;
        // A field with a known name but a wrong value, such as button: 1001, matches no branch and
        // ends in the same error as an unknown name.
        if (key == "key" && x.isScalar()) {
            e.key = x.scalar;
        } else if ((key == "button" || key == "finger") && std::holds_alternative<std::int64_t>(v.data) &&
                   v.asInt() >= 0 && v.asInt() <= 1000) {
            (key == "button" ? e.button : e.finger) = static_cast<int>(v.asInt());
        } else if (key == "at" && shape::isPair(x)) {
            e.position = shape::pair(x);
        } else {
            why = "event field '" + key + "' is not one of key (a text), button, finger (0 to 1000), at ([x, y])";
            return std::nullopt;
        }
    }
    // Done after the loop, so that a key event that gave no key at all is tested as well.
    if ((e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp) && !Input::isKeyName(e.key)) {
        why = "unknown key '" + e.key + "'";
        return std::nullopt;
    }
    return e;
}

// Reports the first bad event and stops there. An empty list is accepted.
Problem checkEvents(const Node& v, std::string_view name) {
    if (!v.isList()) return "'events' takes a list of events";
    std::string why;
    for (const Node& n : v.items)
        if (!eventOf(n, why)) return why;
    return std::nullopt;
}

int runEvents(ScenarioRun& run, const Step& s) {
    std::string why;
    // Dereferenced without a test because checkEvents() has already parsed the same nodes
    // successfully. The events are pushed in list order.
    for (const Node& n : s.value->items) run.input().push(*eventOf(n, why));
    return -1;
}

Problem checkName(const Node& v, std::string_view name) {
    if (!v.isScalar() || v.scalar.empty()) return "'" + std::string(name) + "' takes a name";
    return std::nullopt;
}

// Clicks the centre of the named object. The name is looked up when the step runs, so the object
// may have appeared during the scenario.
int runTap(ScenarioRun& run, const Step& s) {
    const Node& v = *s.value;
    std::string err;
    SceneObject* o = run.objectOf(v, err);
    if (!o) return run.error(v, err);
    // One of the two components is enough; with neither there is no screen rectangle to find the
    // centre of.
    if (!o->getComponent<Widget>() && !o->getComponent<RectTransform>())
        return run.error(v, "object '" + v.scalar + "' is not on the screen (it has no widget)");
    run.input().click(ScenarioRun::centreOf(*o));
    return -1;
}

// The two steps share the lookup of player and target, and a failure of either is an error before
// anything has moved.
int runFaceOrTeleport(ScenarioRun& run, const Step& s, bool teleport) {
    const Node& v = *s.value;
    SceneObject* p = run.player();
    if (!p) return run.error(v, "no object tagged \"Player\" is loaded");
    std::string err;
    SceneObject* target = run.objectOf(v, err);
    if (!target) return run.error(v, err);
    const glm::vec3 to = target->transform().position();
    if (teleport) {
        // The topmost ancestor is moved, not the tagged object, so the whole hierarchy travels
        // together. The target position goes to that root, and the player keeps its offset from
        // it.
        SceneObject* root = p;
        while (root->parent()) root = root->parent();
        root->transform().setPosition(to);
        return -1;
    }
    Camera* cam = p->getComponentInChildren<Camera>(true);
    // Aims from the eye when the player has a camera, otherwise from the player's own position.
    const glm::vec3 from = cam ? cam->transform().position() : p->transform().position();
    const glm::vec3 d = to - from;
    // Turns the body about the vertical axis only; a target at (1, 0, 0) from the eye gives
    // atan2(1, 0), or 90 degrees. For a target straight above or below there is no heading, so the
    // current one is kept.
    if (d.x != 0.f || d.z != 0.f) p->transform().setEulerAngles({0.f, glm::degrees(std::atan2(d.x, d.z)), 0.f});
    // Must follow the turn of the body: the camera hangs below the player, and turning the player
    // afterwards would swing it off the target.
    if (cam && cam->object().isDescendantOf(*p)) cam->transform().lookAt(to);
    // Comes last, so the hook, when one is set, sees the final rotations of player and camera.
    if (const auto& reset = run.registry().scriptingHooks().resetLook) reset(*p);
    return -1;
}

int runFace(ScenarioRun& run, const Step& s) { return runFaceOrTeleport(run, s, false); }
int runTeleport(ScenarioRun& run, const Step& s) { return runFaceOrTeleport(run, s, true); }

}  // namespace

// The check beside each name must match its run function, which reads the node in the shape that
// check lets through.
void addInputSteps(StepTable& t) {
    t.push_back({"key", checkKey, runKey});
    t.push_back({"key_hold", checkKey, runKeyHold});
    t.push_back({"key_release", checkKey, runKeyRelease});
    t.push_back({"stick", checkPair, runStick});
    t.push_back({"drag", checkPair, runDrag});
    t.push_back({"touch", checkTouch, runTouch});
    t.push_back({"events", checkEvents, runEvents});
    t.push_back({"tap", checkName, runTap});
    t.push_back({"face", checkName, runFace});
    t.push_back({"teleport", checkName, runTeleport});
}

}  // namespace nh::app
