#pragma once
// Routines written as C++20 coroutines:
//
//     nh::Routine fadeOut(Image& img) {
//         for (float t = 0; t < 1; t += nh::world().time().deltaTime()) {
//             img.setAlpha(1 - t);
//             co_yield nh::Wait::frame();
//         }
//     }
//
// A routine does nothing until a scheduler takes its first step. An exception
// thrown inside it ends it and is logged; it never leaves the frame loop.
#include "engine/routines/Enumerator.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace nh {

class Routine final : public Enumerator {
public:
    struct promise_type {
        Wait current{};
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Wait w) noexcept {
            current = w;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() override { destroy(); }

    bool moveNext() override;
    Wait current() const override { return handle_ ? handle_.promise().current : Wait{}; }
    bool done() const { return !handle_ || handle_.done(); }

    // Moves the routine to the heap for a scheduler.
    std::unique_ptr<Enumerator> release() && { return std::make_unique<Routine>(std::move(*this)); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_{};
};

}  // namespace nh
