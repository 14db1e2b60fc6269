#pragma once
// A component as one of its classes, or null: what a dynamic_cast answers, for
// much less. A final class has no subclasses, so the component's own type tells;
// for any other component class the answer of the cast that walks the class tree
// is kept per dynamic type (a few types are asked about over and over: every
// collider of a moved object, every component looked up by a base class), in a
// small table of each thread's own. An interface that is not a component is cast.
#include "engine/core/Component.h"

#include <array>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace nh {

namespace detail {
struct CastAnswer {
    const std::type_info* type = nullptr;  // the dynamic type it is for
    bool is = false;
};
}  // namespace detail

template <typename T>
T* componentCast(Component* c) {
    if (!c) return nullptr;
    if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);  // an interface some components also have
    } else if constexpr (std::is_final_v<T>) {
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        constexpr std::size_t kSlots = 16;
        thread_local std::array<detail::CastAnswer, kSlots> answers{};
        // One type may have more than one type_info across modules: each gets its own
        // answer, and all of them are right.
        const std::type_info* type = &typeid(*c);
        detail::CastAnswer& a = answers[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
        if (a.type != type) {
            a.type = type;
            a.is = dynamic_cast<T*>(c) != nullptr;
        }
        // Component is never a virtual base, so a known T is reached by a static cast.
        return a.is ? static_cast<T*>(c) : nullptr;
    }
}

}  // namespace nh
