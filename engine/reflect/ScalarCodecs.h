/*
 * Gives each scalar member type the same four operations: its name, reading it from a content
 * node, turning it into a Value and setting it from one. The templates are thin: the detail
 * functions work on a few wide types (std::int64_t, double, float arrays, int), and the codec then
 * narrows the result to the member's type. Reading reports failures through the LoadContext at the
 * node concerned, while setting puts the message in err and leaves reporting to the caller. The
 * member itself is assigned only once the value has been accepted.
 */
#pragma once
// Codecs of scalar members (ScalarCodecs.cpp):
//   int, long, float, double, bool    numbers and flags
//   std::string                       text
//   glm::vec2 / vec3 / vec4           [x, y(, z(, w))]; a colour is a vec4 [r, g, b, a] ([r, g, b] means a = 1)
//   registered enums                  by name or by number
//   nh::LayerMask                     a list of layer numbers, a bit mask, `everything` or `nothing`
// The readers are also used by the scene builder for an object's own keys.
#include "engine/core/LayerMask.h"
#include "engine/reflect/Codec.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>

namespace nh::content {

namespace detail {

// All readers return false only after they have reported an error to ctx, so callers just pass the
// false on without a second message.
bool readBool(const Node& n, bool& out, LoadContext& ctx);
bool readInteger(const Node& n, std::int64_t& out, LoadContext& ctx);
bool readNumber(const Node& n, double& out, LoadContext& ctx);
bool readText(const Node& n, std::string& out, LoadContext& ctx);
bool readFloats(const Node& n, float* out, int count, bool colour, LoadContext& ctx);
// The set functions have no node to point at; on false err holds the reason, and on true it is
// left alone.
bool setInteger(const Value& v, std::int64_t& out, std::string& err);
bool setNumber(const Value& v, double& out, std::string& err);
bool setFloats(const Value& v, float* out, int count, std::string& err);

bool readEnum(std::type_index type, const Node& n, int& out, LoadContext& ctx);
Value enumToValue(std::type_index type, int value, const Registry& r);
bool enumFromValue(std::type_index type, const Value& v, int& out, const Registry& r, std::string& err);

bool readLayerMask(const Node& n, LayerMask& out, LoadContext& ctx);
bool layerMaskFromValue(const Value& v, LayerMask& out, std::string& err);

}  // namespace detail

// Setting is strict: only a Value holding a bool is accepted, so the number 1 or the text "true"
// is refused, although reading takes words such as yes and off.
template <>
struct Codec<bool> {
    static std::string name(const Registry&) { return "bool"; }
    static bool read(bool& dst, const Node& n, LoadContext& ctx) { return detail::readBool(n, dst, ctx); }
    static Value get(const bool& v, const Registry&) { return Value(v); }
    static bool set(bool& dst, const Value& v, const Registry&, std::string& err) {
        if (!std::holds_alternative<bool>(v.data)) {
            err = "expected true or false";
            return false;
        }
        dst = std::get<bool>(v.data);
        return true;
    }
};

// Covers integer types of every width and sign, all under the name "int"; bool is excluded because
// it has its own codec above.
template <class M>
struct Codec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static std::string name(const Registry&) { return "int"; }
    // Tells whether x survives the cast to M: 300 is refused for an 8-bit unsigned member, and -1
    // for any unsigned one. 64-bit unsigned types need their own branch because their maximum,
    // cast to std::int64_t, would turn into -1 and refuse everything from 0 up. As x is signed,
    // such members can be given at most 2^63 - 1.
    static bool fits(std::int64_t x) {
        if constexpr (sizeof(M) >= sizeof(std::int64_t) && std::is_unsigned_v<M>) return x >= 0;
        else if constexpr (sizeof(M) >= sizeof(std::int64_t)) return true;
        else return x >= std::int64_t(std::numeric_limits<M>::min()) && x <= std::int64_t(std::numeric_limits<M>::max());
    }
    static bool read(M& dst, const Node& n, LoadContext& ctx) {
        std::int64_t x = 0;
        if (!detail::readInteger(n, x, ctx)) return false;
        // The check sits between parsing and the cast, as the cast alone would silently wrap 300
        // to 44 in an 8-bit unsigned member.
        if (!fits(x)) {
            ctx.error(n, "number out of range");
            return false;
        }
        dst = static_cast<M>(x);
        return true;
    }
    static Value get(const M& v, const Registry&) { return Value(static_cast<std::int64_t>(v)); }
    static bool set(M& dst, const Value& v, const Registry&, std::string& err) {
        std::int64_t x = 0;
        if (!detail::setInteger(v, x, err)) return false;
        if (!fits(x)) {
            err = "number out of range";
            return false;
        }
        dst = static_cast<M>(x);
        return true;
    }
};

// The float limit applies to double members as well, because readNumber and setNumber test
// fitsFloat whatever M is: 1e39 is refused for both. For a float member this keeps the cast from
// overflowing.
template <class M>
struct Codec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static std::string name(const Registry&) { return std::is_same_v<M, float> ? "float" : "double"; }
    static bool read(M& dst, const Node& n, LoadContext& ctx) {
        double x = 0;
        if (!detail::readNumber(n, x, ctx)) return false;
        dst = static_cast<M>(x);
        return true;
    }
    static Value get(const M& v, const Registry&) { return Value(static_cast<double>(v)); }
    static bool set(M& dst, const Value& v, const Registry&, std::string& err) {
        double x = 0;
        if (!detail::setNumber(v, x, err)) return false;
        dst = static_cast<M>(x);
        return true;
    }
};

template <>
struct Codec<std::string> {
    static std::string name(const Registry&) { return "string"; }
    static bool read(std::string& dst, const Node& n, LoadContext& ctx) { return detail::readText(n, dst, ctx); }
    static Value get(const std::string& v, const Registry&) { return Value(v); }
    // Only a Value that holds text is accepted. Numbers are not converted, and null is an error
    // here, whereas reading a null node clears the string.
    static bool set(std::string& dst, const Value& v, const Registry&, std::string& err) {
        if (!std::holds_alternative<std::string>(v.data)) {
            err = "expected text";
            return false;
        }
        dst = std::get<std::string>(v.data);
        return true;
    }
};

// Shared body for the three vector types, which differ only in N and V. Components pass through
// the local array f, so dst keeps its old value when one number is bad, even if earlier ones were
// good.
template <int N, class V>
struct VecCodec {
    static std::string name(const Registry&) { return "vec" + std::to_string(N); }
    static bool read(V& dst, const Node& n, LoadContext& ctx) {
        float f[N];
        // N == 4 turns on the colour rule for every vec4, whatever the member is used for: [1, 0,
        // 0] is read as (1, 0, 0, 1).
        if (!detail::readFloats(n, f, N, N == 4, ctx)) return false;
        for (int i = 0; i < N; ++i) dst[i] = f[i];
        return true;
    }
    static Value get(const V& v, const Registry&) { return Value(v); }
    static bool set(V& dst, const Value& v, const Registry&, std::string& err) {
        float f[N];
        if (!detail::setFloats(v, f, N, err)) return false;
        for (int i = 0; i < N; ++i) dst[i] = f[i];
        return true;
    }
};
template <>
struct Codec<glm::vec2> : VecCodec<2, glm::vec2> {};
template <>
struct Codec<glm::vec3> : VecCodec<3, glm::vec3> {};
template <>
struct Codec<glm::vec4> : VecCodec<4, glm::vec4> {};

// Enums travel as int, whatever their underlying type. The type index of E finds the registered
// names at the time of each call, so an enumeration may be registered after the members that use
// it.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string name(const Registry& r) { return detail::typeNameOf(typeid(E), r); }
    static bool read(E& dst, const Node& n, LoadContext& ctx) {
        int x = 0;
        if (!detail::readEnum(typeid(E), n, x, ctx)) return false;
        dst = static_cast<E>(x);
        return true;
    }
    static Value get(const E& v, const Registry& r) { return detail::enumToValue(typeid(E), static_cast<int>(v), r); }
    static bool set(E& dst, const Value& v, const Registry& r, std::string& err) {
        int x = 0;
        if (!detail::enumFromValue(typeid(E), v, x, r, err)) return false;
        dst = static_cast<E>(x);
        return true;
    }
};

template <>
struct Codec<LayerMask> {
    static std::string name(const Registry&) { return "LayerMask"; }
    static bool read(LayerMask& dst, const Node& n, LoadContext& ctx) { return detail::readLayerMask(n, dst, ctx); }
    // Gives the mask as a number rather than a list of layers; layerMaskFromValue takes that
    // number back as a mask, so get and set agree.
    static Value get(const LayerMask& v, const Registry&) { return Value(static_cast<std::int64_t>(v.bits)); }
    static bool set(LayerMask& dst, const Value& v, const Registry&, std::string& err) {
        return detail::layerMaskFromValue(v, dst, err);
    }
};

}  // namespace nh::content
