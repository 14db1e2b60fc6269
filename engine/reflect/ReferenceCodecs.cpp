// Field codecs for references: objects and components by path, templates and
// assets by content path.
#include "engine/core/World.h"
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/Codecs_internal.h"
#include "engine/reflect/Registry.h"

namespace nh::content::detail {

// Reads and converts members that name something else: scene objects, components, templates and
// assets. When a file is read, the LoadContext does the lookup: object paths are handed to it with
// a callback, while templates and assets come back at once. When a Value is set at run time,
// objects are looked up in the current World and assets in the Registry. In the readers a null or
// empty node means "unset" and succeeds; any other node that is not a scalar is an error.
bool readReference(const Node& n, LoadContext& ctx, LoadContext::Apply resolve) {
    if (n.isNull() || (n.isScalar() && n.scalar.empty())) return true;  // left unset
    if (!n.isScalar()) {
        ctx.error(n, "expected an object path, got " + describe(n));
        return false;
    }
    // True means only that the path was handed over; a path that cannot be resolved is not told by
    // this result.
    ctx.resolveReference(n, n.scalar, std::move(resolve));
    return true;
}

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
    // The first live component that passes both tests wins, so order on the object decides between
    // several of one type.
    for (auto& c : object.components()) {
        if (c->destroying()) continue;
        if (t && !t->instanceOf(*c)) continue;
        if (isWanted(*c)) return c.get();
    }
    // With named "Door" and wantedName "Lamp" the text ends "has no Door component that is a
    // Lamp"; without a name it ends "has no Lamp component".
    err = "object '" + object.path() + "' has no " + (named.empty() ? wantedName : named) + " component" +
          (!named.empty() && named != wantedName ? " that is a " + wantedName : "");
    return nullptr;
}

// An object value is taken as it is; a string is looked up as a path, which needs a current World.
// Other values give null.
SceneObject* objectFromValue(const Value& v) {
    if (SceneObject* o = v.asObject()) return o;
    if (auto s = std::get_if<std::string>(&v.data))
        if (World* w = World::current()) return w->findObjectByPath(*s);
    return nullptr;
}

bool readTemplate(const Node& n, ObjectTemplatePtr& out, LoadContext& ctx) {
    out.reset();
    if (n.isNull() || (n.isScalar() && n.scalar.empty())) return true;
    if (!n.isScalar()) {
        ctx.error(n, "expected a template name, got " + describe(n));
        return false;
    }
    // On failure `out` stays null from the reset above, so no earlier template survives a failed
    // read.
    out = ctx.findTemplate(n, n.scalar);
    return out != nullptr;
}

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

// An asset whose address the registry does not know gives an empty string, not a null value.
Value assetToValue(const void* asset, const Registry& r) {
    if (!asset) return Value();
    return Value(r.assetPath(asset));
}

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
    // An empty string clears the reference just as null does, and does not reach the loader.
    if (s->empty()) {
        out.reset();
        return true;
    }
    out = r.loadAsset(type, *s, err);
    return out != nullptr;
}

}  // namespace nh::content::detail
