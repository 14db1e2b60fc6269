/*
 * Turns a text path into a value to read, a place to write or an operation to call. parse() splits
 * the text without looking at the world; read(), write() and call() then go by the kind it found,
 * and component paths share componentOf() to find the component. Nodes to write or pass as
 * arguments are read through an ImmediateContext, which resolves references on the spot and keeps
 * the first error. No state is kept between calls, so a path is looked up afresh each time.
 */
#include "engine/content/ValuePath.h"

#include "engine/content/ValueText.h"
#include "engine/core/World.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/Registry.h"

namespace nh::content {

namespace {

struct Parsed {
    enum class Kind { Special, Static, Field, Property, Object } kind = Kind::Object;
    std::string object;     // object path
    std::string component;  // type name after '#'
    std::size_t index = 0;  // Type[N]: the Nth component of the type on the object, from 0
    std::string member;     // field path, property, special or static field
};

// "Type" or "Type[N]" (N from 0 to 999) into the type and N.
bool parseIndex(std::string& type, std::size_t& index, std::string& err) {
    // No bracket leaves the index as it was, 0 in a fresh Parsed, so Door means Door[0].
    const auto open = type.find('[');
    if (open == std::string::npos) return true;
    // For AudioSource[1] the bracket is at 11 and the size is 14, so one character is cut out.
    // With nothing after the bracket, as in Door[, the length wraps to the largest size_t and
    // substr yields an empty string, which the next check refuses.
    const std::string digits = type.substr(open + 1, type.size() - open - 2);
    if (type.back() != ']' || digits.empty() || digits.size() > 3 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        err = "a component index is written Type[N] with N from 0 to 999";
        return false;
    }
    index = std::stoul(digits);
    type.resize(open);
    return true;
}

// The order of the tests decides how a path reads: $ first, then static:, then #, then a dot. So
// static:Root is taken as a badly written static value, even if a scene is named static. On
// failure p may be partly filled, so callers must stop on false.
bool parse(std::string_view path, Parsed& p, std::string& err) {
    if (path.empty()) {
        err = "empty path";
        return false;
    }
    if (path.front() == '$') {
        p.kind = Parsed::Kind::Special;
        p.member = std::string(path.substr(1));
        return true;
    }
    if (path.substr(0, 7) == "static:") {
        std::string_view rest = path.substr(7);
        // The first dot splits class from member, and later dots stay in the member. In
        // static:GameController.playerState it is at 14 of rest, which leaves playerState.
        const auto dot = rest.find('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) {
            err = "a static value is written static:ClassName.field";
            return false;
        }
        p.kind = Parsed::Kind::Static;
        p.component = std::string(rest.substr(0, dot));
        p.member = std::string(rest.substr(dot + 1));
        return true;
    }
    // The last # splits, so an object name may contain one itself. The first dot after it ends the
    // type: Player#FirstPersonController.look.speed gives the member look.speed.
    const auto hash = path.rfind('#');
    if (hash != std::string_view::npos) {
        p.object = std::string(path.substr(0, hash));
        std::string_view rest = path.substr(hash + 1);
        const auto dot = rest.find('.');
        p.component = std::string(rest.substr(0, dot));
        if (dot == std::string_view::npos || dot + 1 == rest.size() || p.component.empty() || p.object.empty()) {
            err = "a field is written Path#Component.field";
            return false;
        }
        p.kind = Parsed::Kind::Field;
        p.member = std::string(rest.substr(dot + 1));
        return parseIndex(p.component, p.index, err);
    }
    // A dot starts a property name only in the last segment. House.old/Door has a slash after its
    // dot and names an object, while Player.position splits into Player and position.
    const auto dot = path.rfind('.');
    if (dot != std::string_view::npos && path.find('/', dot) == std::string_view::npos) {
        p.kind = Parsed::Kind::Property;
        p.object = std::string(path.substr(0, dot));
        p.member = std::string(path.substr(dot + 1));
        return true;
    }
    p.kind = Parsed::Kind::Object;
    p.object = std::string(path);
    return true;
}

// Reads values given in a scenario: references resolve at once among the loaded scenes.
class ImmediateContext : public LoadContext {
public:
    ImmediateContext(World& w, const Registry& r) : world_(w), registry_(r) {}
    const Registry& registry() const override { return registry_; }
    void error(const Node& at, std::string message) override {
        // Later messages are dropped. An empty string means no error so far, which write() relies
        // on.
        if (errors.empty()) errors = message;
    }
    void resolveReference(const Node& at, const std::string& path, Apply apply) override {
        const auto hash = path.rfind('#');
        const std::string obj = hash == std::string::npos ? path : path.substr(0, hash);
        const std::string comp = hash == std::string::npos ? std::string() : path.substr(hash + 1);
        SceneObject* o = world_.findObjectByPath(obj);
        if (!o) {
            error(at, "reference '" + path + "' resolves to nothing");
            return;
        }
        // apply returns its complaint as text, empty for success. As this method returns nothing,
        // a reference that fails shows only in errors.
        const std::string err = apply(*o, comp);
        if (!err.empty()) error(at, "reference '" + path + "': " + err);
    }
    ObjectTemplatePtr findTemplate(const Node& at, const std::string& name) override {
        error(at, "templates are named in scene files, not in scenarios ('" + name + "')");
        return nullptr;
    }
    std::string errors;

private:
    World& world_;
    const Registry& registry_;
};

// Finds the component by counting matches on the object. p.kind is not looked at, so component()
// can pass a Parsed it filled itself. The pointer returned still belongs to the object.
Component* componentOf(World& world, const Registry& registry, const Parsed& p, std::string& err) {
    SceneObject* o = world.findObjectByPath(p.object);
    if (!o) {
        err = "no object '" + p.object + "'";
        return nullptr;
    }
    const TypeInfo* t = registry.find(p.component);
    if (!t || t->kind != TypeKind::Component || !t->instanceOf) {
        err = "'" + p.component + "' is not a component type";
        return nullptr;
    }
    std::size_t seen = 0;
    // seen advances only when both earlier tests hold, so components of other types or being
    // destroyed do not shift the index. For AudioSource[1] the first match compares 0 with 1, and
    // the second compares 1 with 1 and is returned.
    for (auto& c : o->components())
        if (!c->destroying() && t->instanceOf(*c) && seen++ == p.index) return c.get();
    // After a loop without a hit, seen is the full number of matches: AudioSource[2] on an object
    // with two reports 2 AudioSource components.
    if (seen == 0)
        err = "object '" + p.object + "' has no " + p.component + " component";
    else
        err = "object '" + p.object + "' has " + std::to_string(seen) + " " + p.component + " component" +
              (seen == 1 ? "" : "s");
    return nullptr;
}

}  // namespace

Component* ValuePath::component(World& world, const Registry& registry, std::string_view path, std::string& error) {
    Parsed p;
    p.kind = Parsed::Kind::Field;
    // Splits the path here because parse() refuses a # path without a field. Player#AudioSource[1]
    // becomes the object Player, the type AudioSource and the index 1.
    const auto hash = path.rfind('#');
    if (hash == std::string_view::npos || hash == 0 || hash + 1 == path.size()) {
        error = "a component is written Path#Component";
        return nullptr;
    }
    p.object = std::string(path.substr(0, hash));
    p.component = std::string(path.substr(hash + 1));
    if (!parseIndex(p.component, p.index, error)) return nullptr;
    return componentOf(world, registry, p, error);
}

SceneObject* ValuePath::object(World& world, std::string_view path) {
    return world.findObjectByPath(std::string(path));
}

std::optional<Value> ValuePath::read(World& world, const Registry& registry, std::string_view path,
                                     std::string* error) {
    std::string err;
    Parsed p;
    auto fail = [&](std::string e) -> std::optional<Value> {
        if (error) *error = std::move(e);
        return std::nullopt;
    };
    if (!parse(path, p, err)) return fail(err);
    switch (p.kind) {
        case Parsed::Kind::Special: {
            const Time& t = world.time();
            if (p.member == "time") return Value(t.time());
            if (p.member == "realtime") return Value(t.unscaledTime());
            if (p.member == "frame") return Value(static_cast<std::int64_t>(t.frameCount()));
            if (p.member == "timeScale") return Value(static_cast<double>(t.timeScale()));
            // Without an active scene this succeeds with a null value; it does not fail with
            // nullopt.
            if (p.member == "scene") return world.activeScene() ? Value(world.activeScene()->name()) : Value();
            return fail("unknown special value '$" + p.member + "' ($time, $realtime, $frame, $scene, $timeScale)");
        }
        case Parsed::Kind::Static: return registry.getStatic(p.component, p.member, error);
        case Parsed::Kind::Field: {
            Component* c = componentOf(world, registry, p, err);
            if (!c) return fail(err);
            // Answered before the registry is asked, so a registered field named enabled is not
            // reached by this path. write() does the same.
            if (p.member == "enabled") return Value(c->enabled());
            return registry.get(*c, p.member, error);
        }
        case Parsed::Kind::Property: {
            SceneObject* o = world.findObjectByPath(p.object);
            if (!o) return fail("no object '" + p.object + "'");
            const Transform& tr = o->transform();
            if (p.member == "active") return Value(o->activeSelf());
            if (p.member == "activeInHierarchy") return Value(o->activeInHierarchy());
            if (p.member == "position") return Value(tr.position());
            if (p.member == "localPosition") return Value(tr.localPosition());
            if (p.member == "rotation") return Value(tr.eulerAngles());
            if (p.member == "localRotation") return Value(tr.localEulerAngles());
            if (p.member == "scale") return Value(tr.localScale());
            if (p.member == "layer") return Value(o->layer());
            if (p.member == "tag") return Value(o->tag());
            if (p.member == "name") return Value(o->name());
            return fail("unknown object property '" + p.member +
                        "' (active, activeInHierarchy, position, localPosition, rotation, localRotation, scale, layer, "
                        "tag, name)");
        }
        case Parsed::Kind::Object: {
            SceneObject* o = world.findObjectByPath(p.object);
            if (!o) return fail("no object '" + p.object + "'");
            return Value(Ref<SceneObject>(o));
        }
    }
    return fail("unknown path");
}

// There are two ways to fail: a case that knows its reason sets err and returns false, while a
// value that cannot be read breaks out of the switch and takes its reason from ctx at the end.
bool ValuePath::write(World& world, const Registry& registry, std::string_view path, const Node& value,
                      std::string& err) {
    Parsed p;
    if (!parse(path, p, err)) return false;
    ImmediateContext ctx(world, registry);
    switch (p.kind) {
        case Parsed::Kind::Special:
            if (p.member == "timeScale") {
                double s = 1;
                if (!detail::readNumber(value, s, ctx)) break;
                world.time().setTimeScale(static_cast<float>(s));
                return true;
            }
            err = "only $timeScale can be set";
            return false;
        // No field type guides the reading here, so valueFromNode() goes by the text alone: 5
        // arrives as a number, a quoted 5 as text.
        case Parsed::Kind::Static: return registry.setStatic(p.component, p.member, valueFromNode(value), &err);
        case Parsed::Kind::Field: {
            Component* c = componentOf(world, registry, p, err);
            if (!c) return false;
            if (p.member == "enabled") {
                bool b = true;
                if (!detail::readBool(value, b, ctx)) break;
                c->setEnabled(b);
                return true;
            }
            auto ref = registry.locate(*c, p.member, &err);
            if (!ref) return false;
            // Must come before the read below, which is handed the field's address.
            if (hasFlag(ref->field->flags, FieldFlags::ReadOnly)) {
                err = "field '" + p.member + "' is read-only";
                return false;
            }
            // Both are tested because a reference inside the value can fail without the reader
            // knowing: resolveReference() reports only through ctx.
            if (ref->field->type->read(ref->address, value, ctx) && ctx.errors.empty()) return true;
            break;
        }
        case Parsed::Kind::Property: {
            SceneObject* o = world.findObjectByPath(p.object);
            if (!o) {
                err = "no object '" + p.object + "'";
                return false;
            }
            float f[3];
            if (p.member == "active") {
                bool b = true;
                if (!detail::readBool(value, b, ctx)) break;
                o->setActive(b);
                return true;
            }
            if (p.member == "position" || p.member == "localPosition" || p.member == "rotation" ||
                p.member == "localRotation" || p.member == "scale") {
                // All three numbers are read before the transform is touched, so a value that
                // cannot be read leaves it unchanged.
                if (!detail::readFloats(value, f, 3, false, ctx)) break;
                const glm::vec3 v(f[0], f[1], f[2]);
                Transform& tr = o->transform();
                if (p.member == "position") tr.setPosition(v);
                else if (p.member == "localPosition") tr.setLocalPosition(v);
                else if (p.member == "rotation") tr.setEulerAngles(v);
                else if (p.member == "localRotation") tr.setLocalEulerAngles(v);
                else tr.setLocalScale(v);
                return true;
            }
            if (p.member == "layer") {
                std::int64_t l = 0;
                if (!detail::readInteger(value, l, ctx)) break;
                // The range is tested on the 64-bit number, before it is narrowed: 4294967296
                // would become 0 in a 32-bit int and pass.
                if (l < 0 || l > 31) {
                    err = "a layer is a number from 0 to 31";
                    return false;
                }
                o->setLayer(int(l));
                return true;
            }
            if (p.member == "tag") {
                std::string s;
                if (!detail::readText(value, s, ctx)) break;
                o->setTag(s);
                return true;
            }
            err = "object property '" + p.member + "' cannot be set";
            return false;
        }
        case Parsed::Kind::Object: err = "name a field or property to set ('" + std::string(path) + "')"; return false;
    }
    // Reached by break, when a value was refused. The general message stands in if the reader gave
    // no reason.
    err = ctx.errors.empty() ? "cannot set '" + std::string(path) + "'" : ctx.errors;
    return false;
}

// Finds the component and its method, converts the argument to the kind the method declares, then
// invokes it. Apart from SetEnabled, which may go through the registry, every refusal comes before
// the invocation, so nothing has run when this returns false.
bool ValuePath::call(World& world, const Registry& registry, std::string_view target, const Node& arg,
                     std::string& err, Value* result) {
    Parsed p;
    if (!parse(target, p, err)) return false;
    if (p.kind != Parsed::Kind::Field) {
        err = "an operation is written Path#Component.Operation";
        return false;
    }
    Component* c = componentOf(world, registry, p, err);
    if (!c) return false;
    const TypeInfo* t = registry.typeOf(*c);
    const MethodInfo* m = t ? t->method(p.member) : nullptr;
    // Checked early because m->result is called at the end whenever the caller wants a result.
    if (m && result && !m->result) {
        err = "'" + p.member + "' returns no value";
        return false;
    }
    // Lets SetEnabled work on a type that registers no method of that name; a registered one takes
    // precedence. If a result is wanted, the call ends in the error below instead.
    if (!m && t && p.member == "SetEnabled" && !result) return registry.invoke(*c, p.member, valueFromNode(arg), &err);
    if (!m) {
        err = "'" + p.component + "' has no operation '" + p.member + "'";
        return false;
    }
    ImmediateContext ctx(world, registry);
    Value v;
    if (m->arg == ArgKind::None) {
        if (!arg.isNull()) {
            err = "'" + p.member + "' takes no argument";
            return false;
        }
    } else if (arg.isNull()) {
        err = "'" + p.member + "' needs an argument (" + argKindName(m->arg) + ")";
        return false;
    } else {
        bool ok = false;
        // The declared kind picks the reader, unlike in valueFromNode(), which goes by how the
        // text looks.
        switch (m->arg) {
            case ArgKind::Int: {
                std::int64_t i = 0;
                ok = detail::readInteger(arg, i, ctx);
                v = Value(i);
                break;
            }
            case ArgKind::Float: {
                double d = 0;
                ok = detail::readNumber(arg, d, ctx);
                v = Value(d);
                break;
            }
            case ArgKind::Bool: {
                bool b = false;
                ok = detail::readBool(arg, b, ctx);
                v = Value(b);
                break;
            }
            case ArgKind::String: {
                std::string s;
                ok = detail::readText(arg, s, ctx);
                v = Value(s);
                break;
            }
            case ArgKind::Object: {
                // A list or map cannot name an object, so it fails like a path that finds nothing
                // and is shown as ? in the message. v is built even from a null o, but the test of
                // ok returns before it is used.
                SceneObject* o = arg.isScalar() ? world.findObjectByPath(arg.scalar) : nullptr;
                ok = o != nullptr;
                if (!o) ctx.errors = "no object '" + (arg.isScalar() ? arg.scalar : std::string("?")) + "'";
                v = Value(Ref<SceneObject>(o));
                break;
            }
            case ArgKind::None: break;
        }
        if (!ok) {
            err = ctx.errors;
            return false;
        }
    }
    // Exactly one of the two runs, so an operation with a result is not executed a second time to
    // fetch it.
    if (result)
        *result = m->result(t->instanceOf(*c), v);
    else
        m->call(t->instanceOf(*c), v);
    return true;
}

}  // namespace nh::content
