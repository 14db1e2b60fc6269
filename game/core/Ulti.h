#pragma once
// The frame tick: a routine that calls one method of a component once per frame
// for as long as the component lives and its object stays active.
#include "engine/core/Component.h"
#include "engine/routines/Enumerator.h"

#include <functional>
#include <memory>

namespace game {

class Ulti {
public:
    // The routine built by _EmulateUpdate. step: 0 before the first step, 1 after
    // it, 2 after each later step, -1 while a step is taken and after the end.
    class EmulateUpdate final : public nh::Enumerator {
    public:
        EmulateUpdate(std::function<void()> func, nh::Component& scr) : scr(&scr), func(std::move(func)) {}
        bool moveNext() override;
        nh::Wait current() const override { return currentWait; }
        // Resetting is not supported (throws std::logic_error).
        void reset() override;

        int step = 0;
        nh::Wait currentWait = nh::Wait::frame();
        nh::Ref<nh::Component> scr;
        std::function<void()> func;
    };

    static std::unique_ptr<EmulateUpdate> _EmulateUpdate(std::function<void()> func, nh::Component& scr);

    // What every user of the tick does when it starts. The tick takes the steps of
    // the routine above bound to the component's object (no call in the frame it
    // starts; a call in every later frame while the component is enabled; the end
    // for good once the object is destroyed or inactive), taken by the world's
    // frame-tick list in the routine phase: one check of the host and one call a
    // frame instead of a walk through the scheduler's routine machinery.
    static void StartTick(nh::Component& scr, std::function<void()> func);
};

}  // namespace game
