/*
 * Starts alpha tweens for three component types. Each overload passes its own getter and setter to
 * one shared template, which hands them to the world's TweenSystem.
 */
#include "engine/ui/Fade.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace nh::ui {

namespace {
template <typename T, typename Get, typename Set>
Tween fade(T& target, float to, float seconds, Get get, Set set) {
    // The callbacks may run after the target is gone, so they hold a Ref and test it first: a read
    // then gives 0 and a write does nothing.
    Ref<T> ref(target);
    return target.world().template system<TweenSystem>().to(
        &target, [ref, get] { return ref ? get(*ref) : 0.f; }, [ref, set](float a) { if (ref) set(*ref, a); }, to,
        seconds);
}
}  // namespace

Tween fadeAlpha(Image& image, float target, float seconds) {
    return fade(image, target, seconds, [](Image& i) { return i.alpha(); }, [](Image& i, float a) { i.setAlpha(a); });
}

Tween fadeAlpha(CanvasGroup& group, float target, float seconds) {
    return fade(group, target, seconds, [](CanvasGroup& g) { return g.alpha(); },
                [](CanvasGroup& g, float a) { g.setAlpha(a); });
}

Tween fadeAlpha(Text& text, float target, float seconds) {
    return fade(text, target, seconds, [](Text& t) { return t.color.a; }, [](Text& t, float a) { t.color.a = a; });
}

}  // namespace nh::ui
