// The field codec of animation curves: keys as [time, value] points or with tangents.
#include "engine/reflect/CurveCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/Codecs_internal.h"

namespace nh::content::detail {

// Keys given only as points get smooth tangents; keys with tangents keep them.
static math::AnimationCurve curveFromKeys(std::vector<math::CurveKey> keys, bool allPoints) {
    // One key with tangents is enough to come this way. Point keys beside it then keep the
    // tangents of 0 that the callers filled in.
    if (!allPoints) return math::AnimationCurve(std::move(keys));
    std::vector<math::CurvePoint> pts;
    pts.reserve(keys.size());
    for (auto& k : keys) pts.push_back({k.time, k.value});
    return math::AnimationCurve::smooth(pts);
}

bool readCurve(const Node& n, math::AnimationCurve& out, LoadContext& ctx) {
    // Cleared before anything is checked, so null content gives an empty curve and a failed read
    // leaves an empty one, not the old keys.
    out = math::AnimationCurve();
    if (n.isNull()) return true;
    if (!expectList(n, ctx)) return false;
    std::vector<math::CurveKey> keys;
    bool allPoints = true;
    for (std::size_t i = 0; i < n.items.size(); ++i) {
        const Node& k = n.items[i];
        if (!k.isList() || (k.items.size() != 2 && k.items.size() != 4)) {
            ctx.error(k, "a curve key is [time, value] or [time, value, inTangent, outTangent], got " + describe(k));
            return false;
        }
        // Tangents start at 0, so the key [1, 5] becomes time 1, value 5 and tangents 0 and 0.
        double v[4] = {0, 0, 0, 0};
        for (std::size_t j = 0; j < k.items.size(); ++j)
            if (!readNumber(k.items[j], v[j], ctx)) return false;
        if (k.items.size() == 4) allPoints = false;
        keys.push_back({float(v[0]), float(v[1]), float(v[2]), float(v[3])});
    }
    out = curveFromKeys(std::move(keys), allPoints);
    return true;
}

// Writes four numbers for each key, even when the curve was read from points. Passing the result
// to curveFromValue takes its vec4 branch, so the tangents are kept as they are and not smoothed
// again.
Value curveToValue(const math::AnimationCurve& c) {
    Value::List out;
    out.reserve(c.keys().size());
    for (auto& k : c.keys()) out.emplace_back(glm::vec4(k.time, k.value, k.inTangent, k.outTangent));
    return Value(std::move(out));
}

// Collects the keys aside and assigns out last, so on failure out keeps its old curve and err
// holds the reason. readCurve differs: it clears out first.
bool curveFromValue(const Value& v, math::AnimationCurve& out, std::string& err) {
    auto l = std::get_if<Value::List>(&v.data);
    if (!l) {
        err = "expected a list of keys";
        return false;
    }
    std::vector<math::CurveKey> keys;
    bool allPoints = true;
    for (auto& k : *l) {
        // A vec2 leaves allPoints set, so a list made only of these is smoothed like [time, value]
        // content.
        if (auto p = std::get_if<glm::vec2>(&k.data)) {
            keys.push_back({p->x, p->y, 0, 0});
        } else if (auto q = std::get_if<glm::vec4>(&k.data)) {
            keys.push_back({q->x, q->y, q->z, q->w});
            allPoints = false;
        } else if (auto kl = std::get_if<Value::List>(&k.data); kl && (kl->size() == 2 || kl->size() == 4)) {
            for (const Value& x : *kl)
                if (x.isNumber() && !fitsFloat(x.asDouble())) {
                    err = outOfRange(x.asString());
                    return false;
                }
            math::CurveKey key;
            key.time = float((*kl)[0].asDouble());
            key.value = float((*kl)[1].asDouble());
            if (kl->size() == 4) {
                key.inTangent = float((*kl)[2].asDouble());
                key.outTangent = float((*kl)[3].asDouble());
                allPoints = false;
            }
            keys.push_back(key);
        } else {
            err = "a curve key is [time, value] or [time, value, inTangent, outTangent]";
            return false;
        }
    }
    out = curveFromKeys(std::move(keys), allPoints);
    return true;
}

}  // namespace nh::content::detail
