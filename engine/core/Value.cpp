/*
 * Reads a variant as the type a caller wants, trying the alternatives that convert and otherwise
 * giving the fallback, an empty string or null.
 */
#include "engine/core/Value.h"

#include "engine/core/SceneObject.h"

#include <fmt/format.h>

#include <cmath>

namespace nh {

// A double is not converted, so 1.0 gives the fallback while a whole 1 gives true.
bool Value::asBool(bool fallback) const {
    if (auto b = std::get_if<bool>(&data)) return *b;
    if (auto i = std::get_if<std::int64_t>(&data)) return *i != 0;
    return fallback;
}

std::int64_t Value::asInt(std::int64_t fallback) const {
    if (auto i = std::get_if<std::int64_t>(&data)) return *i;
    // The cast drops the fraction (-2.7 gives -2); NaN and infinities have no whole value and give
    // the fallback.
    if (auto d = std::get_if<double>(&data)) return std::isfinite(*d) ? static_cast<std::int64_t>(*d) : fallback;
    if (auto b = std::get_if<bool>(&data)) return *b ? 1 : 0;
    return fallback;
}

double Value::asDouble(double fallback) const {
    if (auto d = std::get_if<double>(&data)) return *d;
    if (auto i = std::get_if<std::int64_t>(&data)) return static_cast<double>(*i);
    return fallback;
}

std::string Value::asString() const {
    if (auto s = std::get_if<std::string>(&data)) return *s;
    if (auto b = std::get_if<bool>(&data)) return *b ? "true" : "false";
    if (auto i = std::get_if<std::int64_t>(&data)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&data)) return fmt::format("{}", *d);
    if (auto o = std::get_if<Ref<SceneObject>>(&data)) return o->get() ? o->get()->path() : std::string{};
    // Null, vectors and lists have no text form here.
    return {};
}

SceneObject* Value::asObject() const {
    if (auto o = std::get_if<Ref<SceneObject>>(&data)) return o->get();
    return nullptr;
}

}  // namespace nh
