/*
 * Turns what the bot wants to do into touch and mouse events on the scripted input backend, and
 * reads back what the screen shows. The joystick finger is the one input with state: it stays down
 * between calls until a zero direction lifts it, while a drag or a tap sends its own press and
 * release. With a record set, an input is written there before it is sent, after the number of
 * frames since the previous step.
 */
#include "app/autoplay/BotHands.h"

#include "engine/content/ValueText.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/player/FixedTouchField.h"

#include <fmt/format.h>

#include <algorithm>

namespace nh::autoplay {

namespace {

constexpr int kStickFinger = 200;

glm::vec2 centreOf(SceneObject& o) {
    if (auto* w = o.getComponent<Widget>()) return w->screenRect().center();
    if (auto* r = o.getComponent<RectTransform>()) return r->screenRect().center();
    return glm::vec2(0.f);
}

}  // namespace

void InputRecord::add(World& world, std::string step) {
    const std::int64_t now = world.time().frameCount();
    // With the last step in frame 10 and this one in frame 22, "frames: 12" goes first; a second
    // step in the same frame gets no gap, so a replay gives both together.
    if (now > lastFrame) steps.push_back(fmt::format("frames: {}", now - lastFrame));
    lastFrame = now;
    steps.push_back(std::move(step));
}

void InputRecord::finish(World& world) {
    const std::int64_t now = world.time().frameCount();
    if (now > lastFrame) steps.push_back(fmt::format("frames: {}", now - lastFrame));
    lastFrame = now;
}

std::string BotHands::pathOf(const SceneObject& widget) const {
    const Scene* active = world_.activeScene();
    if (widget.scene() && widget.scene() != active) return widget.scene()->name() + ":" + widget.path();
    return widget.path();
}

void BotHands::stick(glm::vec2 dir) {
    auto* joystick = world_.findFirst<FixedJoystick>();
    if (!joystick) return;
    auto& in = world_.system<Input>().scripted();
    const Rect r = joystick->screenRect();
    const float radius = std::min(r.size.x, r.size.y) * 0.5f * joystick->handleRange;
    const glm::vec2 centre = r.center();
    dir = glm::clamp(dir, glm::vec2(-1.f), glm::vec2(1.f));
    // A full push lands on the rim of the handle's travel: on a 200 x 200 joystick with
    // handleRange 1, (0, 1) is 100 pixels from the centre.
    const glm::vec2 at = centre + dir * radius;
    // The finger is still down but its joystick is disabled, so even an unchanged direction must
    // go through: the old touch ends and a new one begins below.
    const bool lifted = dir != glm::vec2(0.f) && stickHeld_ && !joystick->isActiveAndEnabled();
    // Nothing to do: no finger to lift, or the finger already there.
    if (!lifted && (dir == glm::vec2(0.f) ? !stickHeld_ : stickHeld_ && dir == stickAt_)) return;
    stickAt_ = dir;
    if (record_) {
        // A finger still on a joystick that went away (a hide, a screen) is lifted first.
        if (lifted) record_->add(world_, "stick: [0, 0]");
        record_->add(world_, fmt::format("stick: [{}, {}]", dir.x, dir.y));
    }
    if (lifted) {
        in.endTouch(kStickFinger, centre);
        stickHeld_ = false;
    }
    if (dir == glm::vec2(0.f)) {
        if (stickHeld_) in.endTouch(kStickFinger, centre);
        stickHeld_ = false;
    } else if (!stickHeld_) {
        // The touch starts at the centre and then moves, so the push is measured from the
        // joystick's middle.
        in.beginTouch(kStickFinger, centre);
        in.moveTouch(kStickFinger, at);
        stickHeld_ = true;
    } else {
        in.moveTouch(kStickFinger, at);
    }
}

void BotHands::drag(glm::vec2 by) {
    if (record_) record_->add(world_, fmt::format("drag: [{}, {}]", by.x, by.y));
    glm::vec2 from = world_.system<Screen>().size() * glm::vec2(0.75f, 0.5f);
    if (auto* field = world_.findFirst<game::FixedTouchField>())
        if (field->object().getComponent<RectTransform>()) from = centreOf(field->object());
    auto& in = world_.system<Input>().scripted();
    in.moveMouse(from, 0);
    in.pressMouse(0, from, 0);
    in.moveMouse(from + by, 1);
    in.releaseMouse(0, from + by, 2);
}

void BotHands::tap(SceneObject& widget) {
    if (record_) record_->add(world_, "tap: " + content::jsonQuote(pathOf(widget)));
    world_.system<Input>().scripted().click(centreOf(widget));
}

bool BotHands::shows(const SceneObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    // Walks up to the nearest canvas and no further; a faded group on the way, the canvas's own
    // object included, hides everything below it.
    for (const SceneObject* p = o; p; p = p->parent()) {
        if (auto* g = p->getComponent<CanvasGroup>(); g && g->alpha() <= 0.01f) return false;
        if (auto* c = p->getComponent<Canvas>()) {
            if (!c->isShown()) return false;
            break;
        }
    }
    if (auto* w = o->getComponent<Widget>(); w && !w->enabled()) return false;
    return true;
}

std::string BotHands::textOf(const SceneObject* o) {
    if (!shows(o)) return "";
    if (auto* t = o->getComponent<Text>(); t && t->enabled()) return t->text();
    return "";
}

}  // namespace nh::autoplay
