#pragma once
// The codec of animation curves (CurveCodecs.cpp):
//   nh::math::AnimationCurve          a list of keys [time, value] (smooth) or [time, value, in, out]
#include "engine/math/AnimationCurve.h"
#include "engine/reflect/Codec.h"

#include <string>

namespace nh::content {

namespace detail {

bool readCurve(const Node& n, math::AnimationCurve& out, LoadContext& ctx);
Value curveToValue(const math::AnimationCurve& c);
bool curveFromValue(const Value& v, math::AnimationCurve& out, std::string& err);

}  // namespace detail

template <>
struct Codec<math::AnimationCurve> {
    static std::string name(const Registry&) { return "curve"; }
    static bool read(math::AnimationCurve& dst, const Node& n, LoadContext& ctx) { return detail::readCurve(n, dst, ctx); }
    static Value get(const math::AnimationCurve& v, const Registry&) { return detail::curveToValue(v); }
    static bool set(math::AnimationCurve& dst, const Value& v, const Registry&, std::string& err) {
        return detail::curveFromValue(v, dst, err);
    }
};

}  // namespace nh::content
