/*
 * Writes values as JSON text, compares them and makes them from document nodes. toJson() goes by
 * the type held and recurses into lists. nearValue() does the comparing, with sameValue() as its
 * case of zero tolerance, and lets some different types match, such as a vector and a list of the
 * same numbers. valueFromNode() works out a type from unquoted text.
 */
#include "engine/content/ValueText.h"

#include "engine/core/SceneObject.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace nh::content {

std::string jsonQuote(std::string_view s) {
    std::string out = "\"";
    // Unsigned matters: where char is signed, the bytes of non-ASCII UTF-8 text would be negative
    // and be taken for control characters. Here they are copied unchanged, while byte 1 becomes a
    // four-digit escape.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20)
                    out += fmt::format("\\u{:04x}", c);
                else
                    out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

namespace {

std::string number(double d) {
    // JSON has no infinity or NaN, so both become null.
    if (!std::isfinite(d)) return "null";
    return fmt::format("{}", d);
}

// The numbers of a vector or a list of numbers.
bool numbersOf(const Value& v, std::vector<double>& out) {
    out.clear();
    if (auto a = std::get_if<glm::vec2>(&v.data)) out = {a->x, a->y};
    else if (auto b = std::get_if<glm::vec3>(&v.data)) out = {b->x, b->y, b->z};
    else if (auto c = std::get_if<glm::vec4>(&v.data)) out = {c->x, c->y, c->z, c->w};
    else if (auto l = std::get_if<Value::List>(&v.data)) {
        // One item that is not a number fails the whole list. out may then hold the numbers before
        // it, so it is valid only after true.
        for (auto& x : *l) {
            if (!x.isNumber()) return false;
            out.push_back(x.asDouble());
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string toJson(const Value& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) return "null";
            else if constexpr (std::is_same_v<X, bool>) return x ? "true" : "false";
            else if constexpr (std::is_same_v<X, std::int64_t>) return std::to_string(x);
            else if constexpr (std::is_same_v<X, double>) return number(x);
            else if constexpr (std::is_same_v<X, std::string>) return jsonQuote(x);
            else if constexpr (std::is_same_v<X, glm::vec2>) return "[" + number(x.x) + ", " + number(x.y) + "]";
            else if constexpr (std::is_same_v<X, glm::vec3>)
                return "[" + number(x.x) + ", " + number(x.y) + ", " + number(x.z) + "]";
            else if constexpr (std::is_same_v<X, glm::vec4>)
                return "[" + number(x.x) + ", " + number(x.y) + ", " + number(x.z) + ", " + number(x.w) + "]";
            else if constexpr (std::is_same_v<X, Ref<SceneObject>>)
                return x.get() ? jsonQuote(x.get()->path()) : std::string("null");
            else {
                std::string s = "[";
                for (std::size_t i = 0; i < x.size(); ++i) s += (i ? ", " : "") + toJson(x[i]);
                return s + "]";
            }
        },
        v.data);
}

bool sameValue(const Value& a, const Value& b) { return nearValue(a, b, 0.0); }

bool nearValue(const Value& a, const Value& b, double tol) {
    if (a.isNumber() && b.isNumber()) return std::fabs(a.asDouble() - b.asDouble()) <= tol;
    std::vector<double> na, nb;
    // Lets the vector (1, 2, 3) equal the list [1, 2, 3]. Two empty lists skip this and match in
    // the list branch below.
    if (numbersOf(a, na) && numbersOf(b, nb) && !na.empty()) {
        if (na.size() != nb.size()) return false;
        // The test is negated so that NaN, which is never within the tolerance, counts as
        // different.
        for (std::size_t i = 0; i < na.size(); ++i)
            if (!(std::fabs(na[i] - nb[i]) <= tol)) return false;
        return true;
    }
    auto la = std::get_if<Value::List>(&a.data);
    auto lb = std::get_if<Value::List>(&b.data);
    if (la && lb) {
        if (la->size() != lb->size()) return false;
        for (std::size_t i = 0; i < la->size(); ++i)
            if (!nearValue((*la)[i], (*lb)[i], tol)) return false;
        return true;
    }
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (auto oa = std::get_if<Ref<SceneObject>>(&a.data)) {
        if (auto ob = std::get_if<Ref<SceneObject>>(&b.data)) return oa->get() == ob->get();
        // An object also matches the text of its path, but a null reference matches no text.
        if (auto sb = std::get_if<std::string>(&b.data)) return oa->get() && oa->get()->path() == *sb;
        return false;
    }
    // Swaps the sides so that their order does not matter. The second call has the reference first
    // and returns in the branch above, so this recurses only once.
    if (std::holds_alternative<Ref<SceneObject>>(b.data)) return nearValue(b, a, tol);
    if (auto ba = std::get_if<bool>(&a.data)) {
        auto bb = std::get_if<bool>(&b.data);
        return bb && *ba == *bb;
    }
    auto sa = std::get_if<std::string>(&a.data);
    auto sb = std::get_if<std::string>(&b.data);
    return sa && sb && *sa == *sb;
}

Value valueFromNode(const Node& n) {
    switch (n.kind) {
        case Node::Kind::Null: return Value();
        case Node::Kind::List: {
            Value::List l;
            for (auto& i : n.items) l.push_back(valueFromNode(i));
            return Value(std::move(l));
        }
        case Node::Kind::Map: {
            // Maps are not values; a list of [key, value] pairs keeps what they hold.
            Value::List l;
            // A map {a: 1, b: 2} becomes [[a, 1], [b, 2]].
            for (auto& [k, v] : n.map) {
                Value::List pair;
                pair.emplace_back(k);
                pair.push_back(valueFromNode(v));
                l.emplace_back(std::move(pair));
            }
            return Value(std::move(l));
        }
        case Node::Kind::Scalar: break;
    }
    const std::string& s = n.scalar;
    if (n.quoted) return Value(s);
    if (s == "true" || s == "True" || s == "TRUE") return Value(true);
    if (s == "false" || s == "False" || s == "FALSE") return Value(false);
    if (s == "null" || s == "~" || s == "Null" || s == "NULL") return Value();
    std::int64_t i = 0;
    {
        std::string_view sv = s;
        // from_chars accepts a minus but no plus, so +7 loses its sign first. The whole text must
        // be used up, so 12abc is not 12. 9223372036854775808 is one too large for int64 and goes
        // on to be read as a double.
        if (!sv.empty() && sv.front() == '+') sv.remove_prefix(1);
        auto [p, ec] = std::from_chars(sv.data(), sv.data() + sv.size(), i);
        if (!sv.empty() && ec == std::errc() && p == sv.data() + sv.size()) return Value(i);
    }
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    // strtod also accepts hexadecimal, inf and nan. Letters other than e and E rule these out, so
    // 0x10 stays text while 1e3 becomes 1000. 1e999 overflows to infinity and stays text too.
    bool alpha = false;
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') alpha = true;
    if (!s.empty() && end == s.c_str() + s.size() && !alpha && std::isfinite(d)) return Value(d);
    return Value(s);
}

}  // namespace nh::content
