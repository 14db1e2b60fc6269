// The non-template halves of the field codecs: reading scalars, lists and maps
// from documents, and converting to and from Value.
#include "engine/reflect/Codecs.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cxxabi.h>

namespace nh::content::detail {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF,
// and bytes above 127 are negative where char is signed.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Gives the end of an "expected ..., got ..." message. Null, list and map nodes return fixed
// words; a scalar leaves the switch and is shown in single quotes.
std::string describe(const Node& n) {
    switch (n.kind) {
        case Node::Kind::Null: return "nothing";
        case Node::Kind::List: return "a list";
        case Node::Kind::Map: return "a map";
        case Node::Kind::Scalar: break;
    }
    // Long scalars are cut so one bad node can't flood the log: a text of 100 characters is shown
    // as its first 40 followed by three dots.
    std::string s = n.scalar.size() > 40 ? n.scalar.substr(0, 40) + "..." : n.scalar;
    return "'" + s + "'";
}

// Succeeds only when the whole text is one decimal integer that fits 64 bits. "12" passes, "12.5"
// stops at the dot, and "9223372036854775808" overflows, so the last two fail. After a failure out
// may already hold the digits read so far (12 for "12.5"), so use it only on true.
bool parseInteger(std::string_view s, std::int64_t& out) {
    // std::from_chars accepts a minus sign but no plus, so a leading plus is dropped first. A lone
    // "+" is then empty and fails on the next line.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The text must be used up to its last character, contain no letters but the exponent's, and give
// a finite double. As with parseInteger, out is written before these checks, so it means something
// only on true.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* b = s.c_str();
    char* e = nullptr;
    out = std::strtod(b, &e);
    // strtod stops at the first character it can't use. For "12px" e points at the 'p', two
    // characters in and not four, so the text is refused.
    if (e != b + s.size()) return false;
    // strtod accepts "inf", "nan" and hex floats; content numbers are plain decimals.
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') return false;
    // An exponent too large for a double, such as 1e999, comes back from strtod as infinity and is
    // refused here.
    return std::isfinite(out);
}

// Content numbers land in floats: a larger one would become infinite there.
bool fitsFloat(double d) { return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max()); }

// Shared by the document and the Value side, so both word the float limit alike. The text is
// inserted as given: readNumber passes it already quoted by describe.
std::string outOfRange(const std::string& text) {
    return "number " + text + " is out of range (at most 3.4e38 either way)";
}

}  // namespace

// Words are matched without regard to case, so "Yes" and "ON" work. A quoted "true" is text and
// not a flag, and numbers such as 1 or 0 are refused too. On failure out is left alone.
bool readBool(const Node& n, bool& out, LoadContext& ctx) {
    if (n.isScalar() && !n.quoted) {
        const std::string s = lower(n.scalar);
        if (s == "true" || s == "yes" || s == "on") return out = true, true;
        if (s == "false" || s == "no" || s == "off") return out = false, true;
    }
    ctx.error(n, "expected true or false, got " + describe(n));
    return false;
}

// Checks only that the number fits 64 bits. The narrower limits of a member type belong to the
// caller, as in the integral Codec's fits().
bool readInteger(const Node& n, std::int64_t& out, LoadContext& ctx) {
    if (n.isScalar() && !n.quoted && parseInteger(n.scalar, out)) return true;
    ctx.error(n, "expected a whole number, got " + describe(n));
    return false;
}

// Two failures get two messages: text that is no number, and a number too large for a float. 1e39
// is a fine double but above float's maximum of about 3.4e38, so it gets the range message. The
// limit holds for double members as well, since they are read through here.
bool readNumber(const Node& n, double& out, LoadContext& ctx) {
    if (n.isScalar() && !n.quoted && parseNumber(n.scalar, out)) {
        if (fitsFloat(out)) return true;
        ctx.error(n, outOfRange(describe(n)));
        return false;
    }
    ctx.error(n, "expected a number, got " + describe(n));
    return false;
}

// Unlike the number readers this ignores quoting, so an unquoted 42 in a text field becomes "42".
// A null node gives empty text and counts as success.
bool readText(const Node& n, std::string& out, LoadContext& ctx) {
    if (n.isNull()) {
        out.clear();
        return true;
    }
    if (n.isScalar()) {
        out = n.scalar;
        return true;
    }
    ctx.error(n, "expected text, got " + describe(n));
    return false;
}

// Fills count floats from a list of exactly that length; a colour may also have three items. It
// stops at the first bad item, with out partly written, so callers pass a scratch array and copy
// from it on success.
bool readFloats(const Node& n, float* out, int count, bool colour, LoadContext& ctx) {
    const bool sizeOk = n.isList() && (int(n.items.size()) == count || (colour && n.items.size() == 3));
    if (!sizeOk) {
        ctx.error(n, colour ? "expected a list of 4 numbers [r, g, b, a] (or 3: [r, g, b]), got " + describe(n)
                            : "expected a list of " + std::to_string(count) + " numbers, got " + describe(n));
        return false;
    }
    // Presetting to 1 is what supplies a missing alpha: for [0.2, 0.4, 0.6] with count 4 the loop
    // below writes indices 0 to 2 and out[3] stays 1.
    for (int i = 0; i < count; ++i) out[i] = 1.f;
    for (std::size_t i = 0; i < n.items.size(); ++i) {
        double d = 0;
        if (!readNumber(n.items[i], d, ctx)) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Also takes a double with a whole value, so 3.0 gives 3 while 3.5 is refused. A bool is neither
// alternative and is refused.
bool setInteger(const Value& v, std::int64_t& out, std::string& err) {
    if (auto i = std::get_if<std::int64_t>(&v.data)) return out = *i, true;
    // The bound of 9e18 lies just under 2^63 (about 9.22e18), since casting a double outside the
    // 64-bit range is undefined. The finite test comes first so that infinities and NaN don't
    // reach floor.
    if (auto d = std::get_if<double>(&v.data); d && std::isfinite(*d) && std::floor(*d) == *d && std::fabs(*d) < 9e18)
        return out = static_cast<std::int64_t>(*d), true;
    err = "expected a whole number, got " + (v.isNull() ? std::string("null") : v.asString());
    return false;
}

// The Value counterpart of readNumber, with the same float limit. The range test comes first to
// give a large number its own message; what is left is either a usable number or no number.
bool setNumber(const Value& v, double& out, std::string& err) {
    if (v.isNumber() && !fitsFloat(v.asDouble())) {
        err = outOfRange(v.asString());
        return false;
    }
    if (v.isNumber()) return out = v.asDouble(), true;
    err = "expected a number, got " + (v.isNull() ? std::string("null") : v.asString());
    return false;
}

// Accepts a glm vector or a list of numbers, and its length must equal count. There is no
// three-number colour form here: a vec3 given for a vec4 is an error, unlike in readFloats. A list
// that fails at a later item leaves the earlier floats written.
bool setFloats(const Value& v, float* out, int count, std::string& err) {
    // Reads the components through the address of x, which relies on glm storing x, y, z and w
    // next to each other. A wrong length returns false, and the caller's || branch then sets err
    // and yields false.
    auto copy = [&](const float* f, int n) {
        if (n != count) return false;
        for (int i = 0; i < n; ++i) out[i] = f[i];
        return true;
    };
    if (auto a = std::get_if<glm::vec2>(&v.data)) return copy(&a->x, 2) || (err = "expected " + std::to_string(count) + " numbers", false);
    if (auto a = std::get_if<glm::vec3>(&v.data)) return copy(&a->x, 3) || (err = "expected " + std::to_string(count) + " numbers", false);
    if (auto a = std::get_if<glm::vec4>(&v.data)) return copy(&a->x, 4) || (err = "expected " + std::to_string(count) + " numbers", false);
    if (auto l = std::get_if<Value::List>(&v.data); l && int(l->size()) == count) {
        for (int i = 0; i < count; ++i) {
            if (!(*l)[i].isNumber()) {
                err = "expected numbers";
                return false;
            }
            if (!fitsFloat((*l)[i].asDouble())) {
                err = outOfRange((*l)[i].asString());
                return false;
            }
            out[i] = static_cast<float>((*l)[i].asDouble());
        }
        return true;
    }
    err = "expected a list of " + std::to_string(count) + " numbers";
    return false;
}

// Prefers the registered name. Without one it demangles the compiler's name, and if that fails it
// returns the raw name, so there is a text to put in a message either way.
std::string typeNameOf(std::type_index type, const Registry& r) {
    if (const TypeInfo* t = r.find(type)) return t->name;
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : type.name();
    // __cxa_demangle allocates its result with malloc, so it is released with free and not delete.
    // After a failure d is null, which free accepts.
    std::free(d);
    // Without its namespaces ("nh::AudioClip" reads as "AudioClip"), unless it is a template.
    if (out.find('<') == std::string::npos)
        if (const auto colons = out.rfind("::"); colons != std::string::npos) out = out.substr(colons + 2);
    return out;
}

// Three cases: an unregistered enumeration takes only a number that fits an int; a registered one
// takes a known name, or a number that belongs to one of its values. Anything else is an error,
// and for registered types the message lists the valid names.
bool readEnum(std::type_index type, const Node& n, int& out, LoadContext& ctx) {
    const TypeInfo* t = ctx.registry().find(type);
    if (!n.isScalar()) {
        ctx.error(n, "expected a name or number, got " + describe(n));
        return false;
    }
    std::int64_t x = 0;
    // A quoted number counts as a name: "2" in quotes is looked up among the value names, while a
    // bare 2 is looked up by number.
    const bool isNumber = !n.quoted && parseInteger(n.scalar, x);
    if (!t || t->kind != TypeKind::Enum) {
        if (isNumber && x >= INT32_MIN && x <= INT32_MAX) return out = int(x), true;
        ctx.error(n, "expected a number (the enumeration is not registered), got " + describe(n));
        return false;
    }
    if (isNumber) {
        // The int range is tested before the cast, so a huge number can't wrap round to a valid
        // value: 4294967297 would otherwise turn into 1.
        if (x >= INT32_MIN && x <= INT32_MAX && t->enumName(int(x))) return out = int(x), true;
    } else if (auto v = t->enumValue(n.scalar)) {
        return out = *v, true;
    }
    std::string names;
    for (auto& e : t->enumValues) names += (names.empty() ? "" : ", ") + e.name;
    ctx.error(n, t->name + " has no value " + describe(n) + " (one of: " + names + ")");
    return false;
}

// Gives the value's name when the type is registered and knows it, and the plain number otherwise.
// enumFromValue accepts both forms, so the result can be set again.
Value enumToValue(std::type_index type, int value, const Registry& r) {
    if (const TypeInfo* t = r.find(type))
        if (const std::string* name = t->enumName(value)) return Value(*name);
    return Value(value);
}

// Text is looked up only by name, so it fails for an unregistered type. Numbers go through
// setInteger, which also lets a whole double pass, and must be a known value if the type is
// registered.
bool enumFromValue(std::type_index type, const Value& v, int& out, const Registry& r, std::string& err) {
    const TypeInfo* t = r.find(type);
    if (auto s = std::get_if<std::string>(&v.data)) {
        if (t)
            if (auto x = t->enumValue(*s)) return out = *x, true;
        err = "no value '" + *s + "'";
        return false;
    }
    std::int64_t x = 0;
    if (!setInteger(v, x, err)) return false;
    if (t && t->kind == TypeKind::Enum && !t->enumName(int(x))) {
        err = t->name + " has no value " + std::to_string(x);
        return false;
    }
    out = int(x);
    return true;
}

// A scalar is a word or a whole mask; a list holds layer numbers. So 3 is the mask with bits 0 and
// 1 set, while [3] sets bit 3 alone. A scalar that matches neither form drops out of its branch to
// the error at the end.
bool readLayerMask(const Node& n, LayerMask& out, LoadContext& ctx) {
    if (n.isScalar() && !n.quoted) {
        const std::string s = lower(n.scalar);
        if (s == "everything") return out = LayerMask::everything(), true;
        if (s == "nothing") return out = LayerMask::nothing(), true;
        std::int64_t x = 0;
        if (parseInteger(n.scalar, x) && x >= -1 && x <= 0xFFFFFFFFll) {
            // -1 is the usual way to write a mask with all 32 bits set; other negative numbers
            // were refused by the condition above.
            out.bits = x == -1 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(x);
            return true;
        }
    } else if (n.isList()) {
        // Collected in a local mask so that a bad item halfway leaves out as it was. Listing a
        // layer twice changes nothing, because its bit is only or-ed in again.
        LayerMask m = LayerMask::nothing();
        for (const Node& item : n.items) {
            std::int64_t l = 0;
            if (!readInteger(item, l, ctx)) return false;
            // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined, so this
            // test has to come before the shift.
            if (l < 0 || l > 31) {
                ctx.error(item, "a layer is a number from 0 to 31, got " + describe(item));
                return false;
            }
            m.bits |= 1u << l;
        }
        out = m;
        return true;
    }
    ctx.error(n, "expected a list of layers, a mask, 'everything' or 'nothing', got " + describe(n));
    return false;
}

bool layerMaskFromValue(const Value& v, LayerMask& out, std::string& err) {
    if (auto l = std::get_if<Value::List>(&v.data)) {
        LayerMask m = LayerMask::nothing();
        for (auto& x : *l) {
            // The fallback of -1 lies outside 0 to 31, so an item for which asInt returns it fails
            // the test below.
            const std::int64_t layer = x.asInt(-1);
            if (layer < 0 || layer > 31) {
                err = "a layer is a number from 0 to 31";
                return false;
            }
            m.bits |= 1u << layer;
        }
        out = m;
        return true;
    }
    std::int64_t x = 0;
    if (!setInteger(v, x, err)) return false;
    // Same range as in a document: -1 for all bits, or 0 to 4294967295. The upper end must be
    // allowed because the LayerMask codec's get returns the bits as a non-negative 64-bit number.
    if (x < -1 || x > 0xFFFFFFFFll) {
        err = "mask out of range";
        return false;
    }
    out.bits = x == -1 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(x);
    return true;
}

// Returning true means only that the node has the right shape. The path is handed to the context
// together with resolve, which reports its own failure by returning a text. For an unset node
// resolve isn't called at all, so callers clear their destination beforehand.
bool readReference(const Node& n, LoadContext& ctx, LoadContext::Apply resolve) {
    if (n.isNull() || (n.isScalar() && n.scalar.empty())) return true;  // left unset
    if (!n.isScalar()) {
        ctx.error(n, "expected an object path, got " + describe(n));
        return false;
    }
    ctx.resolveReference(n, n.scalar, std::move(resolve));
    return true;
}

// Goes through the components in order and returns the first that passes every test. A given name
// narrows the choice but doesn't replace isWanted: the component must be an instance of the named
// type and also be accepted by the caller. The pointer still belongs to the object.
Component* pickComponent(SceneObject& object, const std::string& named, const Registry& r,
                         const std::function<bool(Component&)>& isWanted, const std::string& wantedName,
                         std::string& err) {
    const TypeInfo* t = nullptr;
    if (!named.empty()) {
        t = r.find(named);
        if (!t || t->kind != TypeKind::Component) {
            err = "'" + named + "' is not a component type";
            return nullptr;
        }
    }
    for (auto& c : object.components()) {
        // Components already being destroyed are passed over, so a new reference isn't bound to
        // something about to vanish.
        if (c->destroying()) continue;
        if (t && !t->instanceOf(*c)) continue;
        if (isWanted(*c)) return c.get();
    }
    // With named "Light" and wantedName "Door" on object "Hall" this reads: object 'Hall' has no
    // Light component that is a Door. Without a name it is just: object 'Hall' has no Door
    // component.
    err = "object '" + object.path() + "' has no " + (named.empty() ? wantedName : named) + " component" +
          (!named.empty() && named != wantedName ? " that is a " + wantedName : "");
    return nullptr;
}

// A Value may hold the object itself or its path as text. Paths are looked up in the current
// world, so without one they give null, as does a Value of another kind.
SceneObject* objectFromValue(const Value& v) {
    if (SceneObject* o = v.asObject()) return o;
    if (auto s = std::get_if<std::string>(&v.data))
        if (World* w = World::current()) return w->findObjectByPath(*s);
    return nullptr;
}

// Clears out first, so a failed read leaves no earlier template behind. An empty node is a valid
// way to say "none"; a name that findTemplate can't supply makes the read fail.
bool readTemplate(const Node& n, ObjectTemplatePtr& out, LoadContext& ctx) {
    out.reset();
    if (n.isNull() || (n.isScalar() && n.scalar.empty())) return true;
    if (!n.isScalar()) {
        ctx.error(n, "expected a template name, got " + describe(n));
        return false;
    }
    out = ctx.findTemplate(n, n.scalar);
    return out != nullptr;
}

// Follows the pattern of readTemplate, but the type goes along with the path, and the result comes
// back as a pointer to const void. AssetCodec casts it back to the type it asked for.
bool readAsset(const Node& n, std::type_index type, std::shared_ptr<const void>& out, LoadContext& ctx) {
    out.reset();
    if (n.isNull() || (n.isScalar() && n.scalar.empty())) return true;
    if (!n.isScalar()) {
        ctx.error(n, "expected a content path, got " + describe(n));
        return false;
    }
    out = ctx.loadAsset(n, type, n.scalar);
    return out != nullptr;
}

Value assetToValue(const void* asset, const Registry& r) {
    if (!asset) return Value();
    return Value(r.assetPath(asset));
}

// Null and empty text both clear the asset and succeed. For a path, out is overwritten even when
// loading fails; AssetCodec passes a local pointer, which keeps the member's old asset in that
// case.
bool assetFromValue(std::type_index type, const Value& v, std::shared_ptr<const void>& out, const Registry& r,
                    std::string& err) {
    if (v.isNull()) {
        out.reset();
        return true;
    }
    auto s = std::get_if<std::string>(&v.data);
    if (!s) {
        err = "expected a content path";
        return false;
    }
    if (s->empty()) {
        out.reset();
        return true;
    }
    out = r.loadAsset(type, *s, err);
    return out != nullptr;
}

// ---------------------------------------------------------------- action lists

namespace {

// "House/Door#Door.Open" -> target, component, method.
bool splitCall(const std::string& s, std::string& target, std::string& component, std::string& method) {
    // The last '#' splits off the target, and the dot is searched only after it, so dots in the
    // path do no harm: "v1.2/Door#Door.Open" gives "v1.2/Door", "Door" and "Open".
    const auto hash = s.rfind('#');
    if (hash == std::string::npos) return false;
    const auto dot = s.find('.', hash);
    if (dot == std::string::npos) return false;
    target = s.substr(0, hash);
    component = s.substr(hash + 1, dot - hash - 1);
    method = s.substr(dot + 1);
    // All three parts are needed. An action on the object itself has no component and therefore
    // can't be written as a string; it needs the map form.
    return !target.empty() && !component.empty() && !method.empty();
}

// Reads the argument with the same helper a field of that kind would use, so the same spellings
// and errors apply. The kind must come from the operation's registration, not from how the node
// looks.
bool readArgument(const Node& n, ArgKind kind, Value& out, LoadContext& ctx) {
    switch (kind) {
        case ArgKind::None: return true;
        case ArgKind::Int: {
            std::int64_t x = 0;
            if (!readInteger(n, x, ctx)) return false;
            out = Value(x);
            return true;
        }
        case ArgKind::Float: {
            double d = 0;
            if (!readNumber(n, d, ctx)) return false;
            out = Value(d);
            return true;
        }
        case ArgKind::Bool: {
            bool b = false;
            if (!readBool(n, b, ctx)) return false;
            out = Value(b);
            return true;
        }
        case ArgKind::String: {
            std::string s;
            if (!readText(n, s, ctx)) return false;
            out = Value(s);
            return true;
        }
        // Leaves out untouched and reports success; readActionList fills in the object from a
        // reference callback.
        case ArgKind::Object: break;  // resolved with the references
    }
    return true;
}

}  // namespace

// Goes through four stages for each item: take it apart into target, component and method; check
// these against the registry; store the entry and its argument; register callbacks for the object
// references. A bad item is reported and skipped, so one load shows the errors of all items, and
// its entry stays in the list at its index. The result is false if any item failed.
bool readActionList(const Node& n, ActionList& out, LoadContext& ctx) {
    out.entries().clear();
    if (n.isNull()) return true;
    if (!expectList(n, ctx)) return false;
    const Registry& reg = ctx.registry();
    auto& entries = out.entries();
    entries.resize(n.items.size());  // in place: targets are resolved later into these entries
    bool ok = true;
    for (std::size_t i = 0; i < n.items.size(); ++i) {
        const Node& item = n.items[i];
        // Each way out of this loop body must call leaveItem, or the paths of later errors would
        // keep this item's index.
        enterItem(ctx, i);
        std::string target, component, method;
        // Remembers which node to blame if the target can't be resolved: the whole item for the
        // string form, the value of "target" for the map form.
        const Node* targetNode = &item;
        const Node* argNode = nullptr;
        if (item.isScalar()) {
            if (!splitCall(item.scalar, target, component, method)) {
                ctx.error(item, "expected \"Path#Component.Operation\", got " + describe(item));
                ok = false;
                leaveItem(ctx);
                continue;
            }
        } else if (item.isMap()) {
            bool good = true;
            for (auto& [k, v] : item.map) {
                if (k == "target") {
                    targetNode = &v;
                    // The read stands to the left of && so that it runs even after an earlier key
                    // failed, and its errors are reported too.
                    good = readText(v, target, ctx) && good;
                } else if (k == "component") {
                    good = readText(v, component, ctx) && good;
                } else if (k == "method") {
                    good = readText(v, method, ctx) && good;
                } else if (k == "arg") {
                    argNode = &v;
                } else {
                    ctx.error(v, "unknown key '" + k + "' in an action (target, component, method, arg)");
                    good = false;
                }
            }
            // An empty component is let through here; the check further down allows it for
            // SetActive only. The test is skipped if a key already failed, to avoid a second error
            // with the same cause.
            if (good && (target.empty() || method.empty())) {
                ctx.error(item, "an action needs a target and a method");
                good = false;
            }
            if (!good) {
                ok = false;
                leaveItem(ctx);
                continue;
            }
        } else {
            ctx.error(item, "expected an action, got " + describe(item));
            ok = false;
            leaveItem(ctx);
            continue;
        }

        ArgKind kind = ArgKind::None;
        if (component.empty()) {
            if (method != "SetActive") {
                ctx.error(item, "an action without a component can only be SetActive, got '" + method + "'");
                ok = false;
                leaveItem(ctx);
                continue;
            }
            kind = ArgKind::Bool;
        } else {
            const TypeInfo* t = reg.find(component);
            const MethodInfo* m = t && t->kind == TypeKind::Component ? t->method(method) : nullptr;
            if (!t || t->kind != TypeKind::Component) {
                ctx.error(item, "unknown component '" + component + "' in an action");
                ok = false;
                leaveItem(ctx);
                continue;
            }
            if (!m && method != "SetEnabled") {  // SetEnabled: every component, see Registry::invoke
                ctx.error(item, "'" + component + "' has no operation '" + method + "'");
                ok = false;
                leaveItem(ctx);
                continue;
            }
            // SetEnabled isn't in the type's method table unless registered there, so m may be
            // null; its argument is then a flag.
            kind = m ? m->arg : ArgKind::Bool;
        }
        // This test also guarantees that argNode isn't null in the Object branch below, which uses
        // it unchecked.
        if (kind != ArgKind::None && !argNode) {
            ctx.error(item, "'" + method + "' needs an argument (" + argKindName(kind) + ")");
            ok = false;
            leaveItem(ctx);
            continue;
        }
        // An explicit null argument is tolerated for an operation without one; a real value is an
        // error, since it would be silently ignored.
        if (kind == ArgKind::None && argNode && !argNode->isNull()) {
            ctx.error(*argNode, "'" + method + "' takes no argument");
            ok = false;
            leaveItem(ctx);
            continue;
        }
        ActionEntry& e = entries[i];
        e.component = component;
        e.method = method;
        if (argNode && !readArgument(*argNode, kind, e.argument, ctx)) {
            ok = false;
            leaveItem(ctx);
            continue;
        }
        if (kind == ArgKind::Object) {
            // The callback keeps this pointer until references are resolved. The entries must not
            // be resized, moved or cleared before then.
            ActionEntry* ep = &e;
            if (!argNode->isScalar() || argNode->scalar.empty()) {
                ctx.error(*argNode, "expected an object path, got " + describe(*argNode));
                ok = false;
            } else {
                ctx.resolveReference(*argNode, argNode->scalar, [ep](SceneObject& o, const std::string&) {
                    ep->argument = Value(Ref<SceneObject>(&o));
                    return std::string();
                });
            }
        }
        ActionEntry* ep = &e;
        const Registry* r = &reg;
        // Whether the target has the component can be checked only once the object is found, so it
        // happens in the callback. Entry and registry are held by pointer and have to outlive it.
        // An empty text means success; otherwise the target stays unset.
        ctx.resolveReference(*targetNode, target, [ep, r](SceneObject& o, const std::string& named) -> std::string {
            if (!named.empty()) return "an action's target names no component ('#" + named + "')";
            if (!ep->component.empty() && !r->findComponent(o, ep->component))
                return "object '" + o.path() + "' has no " + ep->component + " component";
            ep->target = Ref<SceneObject>(&o);
            return {};
        });
        leaveItem(ctx);
    }
    return ok;
}

// Writes each entry as a line of text in the style of the string form, such as
// "House/Door#Door.Open", or "House/Door.SetActive" without a component. Arguments are left out,
// and a target that no longer exists shows as "<gone>", so this is for reading and not for loading
// back.
Value actionListToValue(const ActionList& list) {
    Value::List out;
    for (auto& e : list.entries()) {
        SceneObject* o = e.target.get();
        std::string s = (o ? o->path() : std::string("<gone>")) + (e.component.empty() ? "" : "#" + e.component) +
                        "." + e.method;
        out.push_back(Value(s));
    }
    return Value(std::move(out));
}

// ---------------------------------------------------------------- curves


// Keys given only as points get smooth tangents; keys with tangents keep them.
static math::AnimationCurve curveFromKeys(std::vector<math::CurveKey> keys, bool allPoints) {
    if (!allPoints) return math::AnimationCurve(std::move(keys));
    std::vector<math::CurvePoint> pts;
    pts.reserve(keys.size());
    for (auto& k : keys) pts.push_back({k.time, k.value});
    return math::AnimationCurve::smooth(pts);
}

// Starts from an empty curve and assigns the result only when every key was read, so an error
// leaves out empty, not half filled.
bool readCurve(const Node& n, math::AnimationCurve& out, LoadContext& ctx) {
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
        double v[4] = {0, 0, 0, 0};
        for (std::size_t j = 0; j < k.items.size(); ++j)
            if (!readNumber(k.items[j], v[j], ctx)) return false;
        // One key with tangents switches smoothing off for the whole curve. In [[0, 0], [1, 1, 2,
        // 2]] the first key then keeps the zero tangents preset in v.
        if (k.items.size() == 4) allPoints = false;
        keys.push_back({float(v[0]), float(v[1]), float(v[2]), float(v[3])});
    }
    out = curveFromKeys(std::move(keys), allPoints);
    return true;
}

// Writes all four numbers of each key, so curveFromValue takes the vec4 branch and restores the
// tangents as they are instead of smoothing again.
Value curveToValue(const math::AnimationCurve& c) {
    Value::List out;
    for (auto& k : c.keys()) out.push_back(Value(glm::vec4(k.time, k.value, k.inTangent, k.outTangent)));
    return Value(std::move(out));
}

// A key may be a vec2, a vec4 or a list of two or four items, and the smoothing rule is that of
// readCurve. Here out is assigned only at the end, so an error keeps the old curve.
bool curveFromValue(const Value& v, math::AnimationCurve& out, std::string& err) {
    auto l = std::get_if<Value::List>(&v.data);
    if (!l) {
        err = "expected a list of keys";
        return false;
    }
    std::vector<math::CurveKey> keys;
    bool allPoints = true;
    for (auto& k : *l) {
        if (auto p = std::get_if<glm::vec2>(&k.data)) {
            keys.push_back({p->x, p->y, 0, 0});
        } else if (auto q = std::get_if<glm::vec4>(&k.data)) {
            keys.push_back({q->x, q->y, q->z, q->w});
            allPoints = false;
        } else if (auto kl = std::get_if<Value::List>(&k.data); kl && (kl->size() == 2 || kl->size() == 4)) {
            // Checked before the conversions below, because casting a double beyond float's range
            // is undefined. The glm branches need no such test: their components are floats
            // already.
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

// ---------------------------------------------------------------- records

bool readRecord(void* dst, std::type_index type, const Node& n, LoadContext& ctx) {
    // The type is checked before the node, so a field of an unregistered type is an error even
    // when its node is null.
    const TypeInfo* t = ctx.registry().find(type);
    if (!t || (t->kind != TypeKind::Record && t->kind != TypeKind::Asset)) {
        ctx.error(n, "the field's type " + typeNameOf(type, ctx.registry()) + " is not registered");
        return false;
    }
    if (n.isNull()) return true;  // keeps its defaults
    if (!n.isMap()) {
        ctx.error(n, "expected a map of " + t->name + " fields, got " + describe(n));
        return false;
    }
    bool ok = true;
    for (auto& [key, value] : n.map) {
        // Works key by key through the file, so fields it doesn't mention keep what dst already
        // holds. Unknown and forbidden keys are reported and skipped while the rest is still read.
        const FieldInfo* f = t->field(key);
        if (!f) {
            ctx.error(value, "unknown field '" + key + "' of " + t->name);
            ok = false;
            continue;
        }
        if (hasFlag(f->flags, FieldFlags::RuntimeOnly) || hasFlag(f->flags, FieldFlags::ReadOnly)) {
            ctx.error(value, "field '" + key + "' of " + t->name + " cannot be set in a file");
            ok = false;
            continue;
        }
        ctx.pushPath(key);
        // Calls the field's own codec through its FieldType, which is how nested records and lists
        // recurse. The read comes before && so that it also runs after an earlier failure.
        ok = f->type->read(f->address(dst), value, ctx) && ok;
        ctx.popPath();
    }
    return ok;
}

// Gives a list of [name, value] pairs in the order of the registered fields. An unregistered type
// gives a null Value and no error.
Value recordToValue(const void* src, std::type_index type, const Registry& r) {
    const TypeInfo* t = r.find(type);
    if (!t) return Value();
    Value::List out;
    for (auto& f : t->fields) {
        Value::List pair;
        pair.emplace_back(f.name);
        // The const_cast is there because address takes a plain void pointer; the result goes only
        // to get, which receives it as const.
        pair.push_back(f.type->get(f.address(const_cast<void*>(src)), r));
        out.emplace_back(std::move(pair));
    }
    return Value(std::move(out));
}

// Refuses every value and points the user to paths such as "field.part", so the parameters have no
// names.
bool recordFromValue(void*, std::type_index, const Value&, const Registry&, std::string& err) {
    err = "set a record's fields one at a time (\"field.part\")";
    return false;
}

// A null node is no list either and gives an error. Callers that treat null as empty have to test
// for it first.
bool expectList(const Node& n, LoadContext& ctx) {
    if (n.isList()) return true;
    ctx.error(n, "expected a list, got " + describe(n));
    return false;
}

// Adds the index to the path the context keeps for its messages, for example "[3]". Pair each call
// with leaveItem.
void enterItem(LoadContext& ctx, std::size_t index) { ctx.pushPath("[" + std::to_string(index) + "]"); }
void leaveItem(LoadContext& ctx) { ctx.popPath(); }

}  // namespace nh::content::detail
