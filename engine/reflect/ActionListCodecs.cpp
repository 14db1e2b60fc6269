// The field codec of action lists: each entry a target, a component, an
// operation and its argument, checked against the registry when read.
#include "engine/core/World.h"
#include "engine/reflect/ActionListCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/Codecs_internal.h"
#include "engine/reflect/Registry.h"

namespace nh::content::detail {

namespace {

// "House/Door#Door.Open" -> target, component, method.
bool splitCall(const std::string& s, std::string& target, std::string& component, std::string& method) {
    // The last '#' splits, and the dot is searched only after it, so the path may contain dots. In
    // the example above hash is 10 and dot is 15, which makes the component the 4 characters from
    // 11.
    const auto hash = s.rfind('#');
    if (hash == std::string::npos) return false;
    const auto dot = s.find('.', hash);
    if (dot == std::string::npos) return false;
    target = s.substr(0, hash);
    component = s.substr(hash + 1, dot - hash - 1);
    method = s.substr(dot + 1);
    return !target.empty() && !component.empty() && !method.empty();
}

// Each case reads into a local first, so a failed read leaves `out` as it was.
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
        case ArgKind::Object: break;  // resolved with the references
    }
    return true;
}

// Reads one action into `e`: an error at its place and false when it is not one.
bool readAction(const Node& item, ActionEntry& e, const Registry& reg, LoadContext& ctx) {
    const auto fail = [&ctx](const Node& at, const std::string& message) {
        ctx.error(at, message);
        return false;
    };
    std::string target, component, method;
    // Errors about the target point at the whole item unless the map form supplies a node of its
    // own.
    const Node* targetNode = &item;
    const Node* argNode = nullptr;
    // The one-string form leaves argNode null, so an operation that takes an argument needs the
    // map form.
    if (item.isScalar()) {
        if (!splitCall(item.scalar, target, component, method))
            return fail(item, "expected \"Path#Component.Operation\", got " + describe(item));
    } else if (item.isMap()) {
        bool good = true;
        for (auto& [k, v] : item.map) {
            if (k == "target") {
                targetNode = &v;
                // The read stands before `&& good` so that it still runs after an earlier key has
                // failed, and one load reports the bad keys together.
                good = readText(v, target, ctx) && good;
            } else if (k == "component") {
                good = readText(v, component, ctx) && good;
            } else if (k == "method") {
                good = readText(v, method, ctx) && good;
            } else if (k == "arg") {
                argNode = &v;
            } else {
                good = fail(v, "unknown key '" + k + "' in an action (target, component, method, arg)");
            }
        }
        if (!good) return false;
        // An empty component is allowed: the action then addresses the object itself.
        if (target.empty() || method.empty()) return fail(item, "an action needs a target and a method");
    } else {
        return fail(item, "expected an action, got " + describe(item));
    }

    ArgKind kind = ArgKind::Bool;  // SetActive and SetEnabled (every component, see Registry::invoke)
    if (component.empty()) {
        if (method != "SetActive")
            return fail(item, "an action without a component can only be SetActive, got '" + method + "'");
    } else {
        const TypeInfo* t = reg.find(component);
        if (!t || t->kind != TypeKind::Component) return fail(item, "unknown component '" + component + "' in an action");
        const MethodInfo* m = t->method(method);
        // SetEnabled need not be registered and then keeps the Bool kind from above; a registered
        // method of that name brings its own kind.
        if (!m && method != "SetEnabled") return fail(item, "'" + component + "' has no operation '" + method + "'");
        if (m) kind = m->arg;
    }
    if (kind != ArgKind::None && !argNode)
        return fail(item, "'" + method + "' needs an argument (" + argKindName(kind) + ")");
    // An `arg` key with a null value counts as no argument.
    if (kind == ArgKind::None && argNode && !argNode->isNull()) return fail(*argNode, "'" + method + "' takes no argument");

    e.component = component;
    e.method = method;
    if (argNode && !readArgument(*argNode, kind, e.argument, ctx)) return false;
    // The callbacks below write through this pointer when the references are resolved, so the
    // entry must stay at its address until then.
    ActionEntry* ep = &e;
    bool ok = true;  // a bad object argument still lets the target be checked
    if (kind == ArgKind::Object) {
        // argNode is not null here: a kind other than None without an argument was refused above.
        if (!argNode->isScalar() || argNode->scalar.empty()) {
            ok = fail(*argNode, "expected an object path, got " + describe(*argNode));
        } else {
            ctx.resolveReference(*argNode, argNode->scalar, [ep](SceneObject& o, const std::string&) {
                ep->argument = Value(Ref<SceneObject>(&o));
                // An empty string reports success; other text is the error message.
                return std::string();
            });
        }
    }
    const Registry* r = &reg;
    // Checks that need the actual object wait for this callback: whether it has the component
    // can't be told from the registry alone.
    ctx.resolveReference(*targetNode, target, [ep, r](SceneObject& o, const std::string& named) -> std::string {
        if (!named.empty()) return "an action's target names no component ('#" + named + "')";
        if (!ep->component.empty() && !r->findComponent(o, ep->component))
            return "object '" + o.path() + "' has no " + ep->component + " component";
        // Set only after both checks, so a refused object does not become the target.
        ep->target = Ref<SceneObject>(&o);
        return {};
    });
    return ok;
}

}  // namespace

bool readActionList(const Node& n, ActionList& out, LoadContext& ctx) {
    // Cleared before the checks, so a null node gives an empty list and a node of the wrong kind
    // leaves no old entries behind.
    out.entries().clear();
    if (n.isNull()) return true;
    if (!expectList(n, ctx)) return false;
    auto& entries = out.entries();
    entries.resize(n.items.size());  // in place: targets are resolved later into these entries
    bool ok = true;
    for (std::size_t i = 0; i < n.items.size(); ++i) {
        enterItem(ctx, i);
        // readAction comes first in the expression so that a bad entry does not stop the later
        // ones from being checked. A failed entry keeps its place in the list, perhaps partly
        // filled.
        ok = readAction(n.items[i], entries[i], ctx.registry(), ctx) && ok;
        leaveItem(ctx);
    }
    return ok;
}

// Gives a readable text per entry, not a form to load again: arguments are left out, and an action
// without a component becomes "House/Door.SetActive", which has no '#' and which splitCall would
// refuse.
Value actionListToValue(const ActionList& list) {
    Value::List out;
    for (auto& e : list.entries()) {
        // The target is null when it no longer resolves to an object; the entry is still listed,
        // for example as "<gone>#Door.Open", so positions match the action list.
        SceneObject* o = e.target.get();
        std::string s = (o ? o->path() : std::string("<gone>")) + (e.component.empty() ? "" : "#" + e.component) +
                        "." + e.method;
        out.push_back(Value(s));
    }
    return Value(std::move(out));
}

}  // namespace nh::content::detail
