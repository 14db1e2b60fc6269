// Field codecs for scalars: flags, integers, numbers, text, float vectors and
// colours, enumerations and layer masks; and what every family shares (the
// description of a node in errors, list items' places).
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/Codecs_internal.h"
#include "engine/reflect/Registry.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>

namespace nh::content::detail {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for bytes above 127.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The whole text must be one integer: "12abc" and "1.0" stop before the end and fail, and a value
// beyond 64 bits fails through ec. from_chars takes '-' but not '+', so a leading plus is dropped
// first. For "12abc" out has already become 12 when false is returned, so use it only after true.
bool parseInteger(std::string_view s, std::int64_t& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Takes a std::string, not a view, because strtod needs the terminating null. Comparing the end
// pointer with the full size refuses trailing text such as "3px". "1e5" passes the letter test,
// "0x1F" fails on its x, and "1e999" overflows to infinity and fails the last check.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* b = s.c_str();
    char* e = nullptr;
    out = std::strtod(b, &e);
    if (e != b + s.size()) return false;
    // strtod accepts "inf", "nan" and hex floats; content numbers are plain decimals.
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') return false;
    return std::isfinite(out);
}

}  // namespace

// Content numbers land in floats: a larger one would become infinite there.
bool fitsFloat(double d) { return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max()); }

// The limit in the message is the float maximum that fitsFloat tests, rounded for reading.
std::string outOfRange(const std::string& text) {
    return "number " + text + " is out of range (at most 3.4e38 either way)";
}

bool expectList(const Node& n, LoadContext& ctx) {
    if (n.isList()) return true;
    ctx.error(n, "expected a list, got " + describe(n));
    return false;
}

// Adds a step such as "[2]" to the context's path for the third item. Each call needs a matching
// leaveItem, also on early returns, or later errors would carry a stale place.
void enterItem(LoadContext& ctx, std::size_t index) { ctx.pushPath("[" + std::to_string(index) + "]"); }
void leaveItem(LoadContext& ctx) { ctx.popPath(); }

// Case does not matter, so "Yes" and "ON" count as true. A quoted "true" is text and is refused.
// The flag is written only on success.
bool readBool(const Node& n, bool& out, LoadContext& ctx) {
    if (n.isScalar() && !n.quoted) {
        const std::string s = lower(n.scalar);
        if (s == "true" || s == "yes" || s == "on") return out = true, true;
        // The comma operator stores the flag first and then returns true for success; the returned
        // value is not the flag itself.
        if (s == "false" || s == "no" || s == "off") return out = false, true;
    }
    ctx.error(n, "expected true or false, got " + describe(n));
    return false;
}

bool readInteger(const Node& n, std::int64_t& out, LoadContext& ctx) {
    if (n.isScalar() && !n.quoted && parseInteger(n.scalar, out)) return true;
    ctx.error(n, "expected a whole number, got " + describe(n));
    return false;
}

// Two messages are possible: 1e39 parses as a double but fails fitsFloat and is reported as out of
// range, while text that parseNumber refuses is reported as not a number. In the first case out
// already holds the refused value, so callers read into a local and copy it only after true.
bool readNumber(const Node& n, double& out, LoadContext& ctx) {
    if (n.isScalar() && !n.quoted && parseNumber(n.scalar, out)) {
        if (fitsFloat(out)) return true;
        ctx.error(n, outOfRange(describe(n)));
        return false;
    }
    ctx.error(n, "expected a number, got " + describe(n));
    return false;
}

// Null gives an empty string rather than an error. Quoting makes no difference here, and the
// scalar is taken as written, so 007 stays "007".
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

// The size test also keeps the writes inside out, which must have room for count floats. Use
// colour only with a count of 4, since it lets a list of 3 through whatever the count is. After a
// failure out may be partly filled.
bool readFloats(const Node& n, float* out, int count, bool colour, LoadContext& ctx) {
    const bool sizeOk = n.isList() && (int(n.items.size()) == count || (colour && n.items.size() == 3));
    if (!sizeOk) {
        ctx.error(n, colour ? "expected a list of 4 numbers [r, g, b, a] (or 3: [r, g, b]), got " + describe(n)
                            : "expected a list of " + std::to_string(count) + " numbers, got " + describe(n));
        return false;
    }
    // Filling with 1 first supplies the missing alpha: the colour [0.2, 0.4, 0.6] ends as 0.2,
    // 0.4, 0.6, 1. For full lists each of these values is overwritten.
    for (int i = 0; i < count; ++i) out[i] = 1.f;
    for (std::size_t i = 0; i < n.items.size(); ++i) {
        double d = 0;
        if (!readNumber(n.items[i], d, ctx)) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// The counterpart of readInteger for values already in memory. A double is taken when it is whole,
// so 3.0 gives 3 and 3.5 is refused.
bool setInteger(const Value& v, std::int64_t& out, std::string& err) {
    if (auto i = std::get_if<std::int64_t>(&v.data)) return out = *i, true;
    // The 9e18 bound stays below 2^63 (about 9.22e18), beyond which the cast to a 64-bit integer
    // would be undefined. isfinite must hold too, which keeps infinities and NaN out.
    if (auto d = std::get_if<double>(&v.data); d && std::isfinite(*d) && std::floor(*d) == *d && std::fabs(*d) < 9e18)
        return out = static_cast<std::int64_t>(*d), true;
    err = "expected a whole number, got " + (v.isNull() ? std::string("null") : v.asString());
    return false;
}

// The range test comes first so that a number too large for a float gets its own message instead
// of "expected a number".
bool setNumber(const Value& v, double& out, std::string& err) {
    if (v.isNumber() && !fitsFloat(v.asDouble())) {
        err = outOfRange(v.asString());
        return false;
    }
    if (v.isNumber()) return out = v.asDouble(), true;
    err = "expected a number, got " + (v.isNull() ? std::string("null") : v.asString());
    return false;
}

// The number of components must match exactly; the three-number colour that readFloats allows is
// not accepted here. In the list branch out is filled item by item, so a bad third entry leaves
// the first two written.
bool setFloats(const Value& v, float* out, int count, std::string& err) {
    auto copy = [&](const float* f, int n) {
        if (n != count) return false;
        for (int i = 0; i < n; ++i) out[i] = f[i];
        return true;
    };
    // If copy refuses the size, the right side of || sets err and the comma makes the whole
    // expression false. A vec2 offered for a count of 3 therefore fails with "expected 3 numbers".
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

// A registered name wins; otherwise the compiler's type name is demangled, or used raw if that
// fails. Template names keep their namespaces because the last "::" may lie inside the arguments,
// and cutting there would leave a fragment ending in '>'.
std::string typeNameOf(std::type_index type, const Registry& r) {
    if (const TypeInfo* t = r.find(type)) return t->name;
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : type.name();
    // __cxa_demangle returns a malloc'd buffer that the caller must free; free accepts the null
    // left by a failure.
    std::free(d);
    // Without its namespaces ("nh::AudioClip" reads as "AudioClip"), unless it is a template.
    if (out.find('<') == std::string::npos)
        if (const auto colons = out.rfind("::"); colons != std::string::npos) out = out.substr(colons + 2);
    return out;
}

// Accepts an enumerator by name or by number. An unquoted integer is treated only as a number,
// while a quoted one is looked up as a name.
bool readEnum(std::type_index type, const Node& n, int& out, LoadContext& ctx) {
    const TypeInfo* t = ctx.registry().find(type);
    if (!n.isScalar()) {
        ctx.error(n, "expected a name or number, got " + describe(n));
        return false;
    }
    std::int64_t x = 0;
    const bool isNumber = !n.quoted && parseInteger(n.scalar, x);
    // Without a registered enumeration there are no names to check against, so any number that
    // fits an int is accepted and names are refused.
    if (!t || t->kind != TypeKind::Enum) {
        if (isNumber && x >= INT32_MIN && x <= INT32_MAX) return out = int(x), true;
        ctx.error(n, "expected a number (the enumeration is not registered), got " + describe(n));
        return false;
    }
    if (isNumber) {
        // The range test must run before int(x), since a wider value would be cut down and could
        // match an unrelated enumerator.
        if (x >= INT32_MIN && x <= INT32_MAX && t->enumName(int(x))) return out = int(x), true;
    } else if (auto v = t->enumValue(n.scalar)) {
        return out = *v, true;
    }
    std::string names;
    for (auto& e : t->enumValues) names += (names.empty() ? "" : ", ") + e.name;
    ctx.error(n, t->name + " has no value " + describe(n) + " (one of: " + names + ")");
    return false;
}

// Falls back to the number when the type or the value has no registered name, so a value outside
// the list can still be shown.
Value enumToValue(std::type_index type, int value, const Registry& r) {
    if (const TypeInfo* t = r.find(type))
        if (const std::string* name = t->enumName(value)) return Value(*name);
    return Value(value);
}

// Text is looked up among the registered names, and anything else goes through setInteger, so a
// whole double such as 2.0 works as well. A null t means no names are known: text then fails, and
// a number is taken without a check against the list.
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

// A bare number is a bit mask, while a list holds layer numbers: 5 means layers 0 and 2, and so
// does [0, 2]. A number outside -1 to 0xFFFFFFFF falls through to the general error at the end.
bool readLayerMask(const Node& n, LayerMask& out, LoadContext& ctx) {
    if (n.isScalar() && !n.quoted) {
        const std::string s = lower(n.scalar);
        if (s == "everything") return out = LayerMask::everything(), true;
        if (s == "nothing") return out = LayerMask::nothing(), true;
        std::int64_t x = 0;
        if (parseInteger(n.scalar, x) && x >= -1 && x <= 0xFFFFFFFFll) {
            out.bits = x == -1 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(x);
            return true;
        }
    } else if (n.isList()) {
        // Bits gather in a local, so a bad item leaves out unchanged. An empty list gives
        // LayerMask::nothing(), and a repeated layer changes nothing because the bits are OR-ed.
        LayerMask m = LayerMask::nothing();
        for (const Node& item : n.items) {
            std::int64_t l = 0;
            if (!readInteger(item, l, ctx)) return false;
            // The check must precede the shift, because shifting a 32-bit value by 32 or more, or
            // by a negative amount, is undefined.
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

// Takes a list of layers or a number, but not the words that readLayerMask knows: text ends in
// setInteger and is refused there.
bool layerMaskFromValue(const Value& v, LayerMask& out, std::string& err) {
    if (auto l = std::get_if<Value::List>(&v.data)) {
        LayerMask m = LayerMask::nothing();
        for (auto& x : *l) {
            // The -1 handed to asInt lies outside 0 to 31, so if it comes back the range test
            // refuses the entry.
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
    if (x < -1 || x > 0xFFFFFFFFll) {
        err = "mask out of range";
        return false;
    }
    // Both -1 and 4294967295 mean all 32 bits set; the second is the form in which a full mask
    // comes out of Codec<LayerMask>::get.
    out.bits = x == -1 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(x);
    return true;
}

}  // namespace nh::content::detail
