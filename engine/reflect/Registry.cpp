// The content registry: type descriptions, reflection by name, and the asset cache.
#include "engine/reflect/Registry.h"

#include "engine/core/ActionList.h"
#include "engine/core/Log.h"

#include <cstdlib>

namespace nh::content {

// Keeps the type descriptions and serves lookups and reflection by name from them. Registration
// adds a TypeInfo and marks the registry dirty; the next find() or types() flattens inheritance,
// so fields and operations can be read from one list per type. Field access goes from a component
// to its registered type, then along the dotted path to a member address, and the field's codec
// converts between that member and a Value. Failures come back as false, null or nullopt, with a
// text where the caller gave a place for it.
Registry::Registry() {
    // A variable that is set but empty counts as unset. The else below belongs to this if, so a
    // non-empty variable wins over either built-in default.
    if (const char* dir = std::getenv("NH_CONTENT_DIR"); dir && *dir)
        contentRoot_ = dir;
#ifdef NH_DEFAULT_CONTENT_DIR
    else
        contentRoot_ = NH_DEFAULT_CONTENT_DIR;
#else
    else
        contentRoot_ = "content";
#endif
}

Registry::~Registry() = default;

// Built on the first call, so code that registers types during static initialisation does not
// depend on the order of source files.
Registry& Registry::global() {
    static Registry registry;
    return registry;
}

// The reference returned stays valid while other types are added, because types_ holds each
// TypeInfo through its own unique_ptr. Adding marks the registry dirty, as bases may be registered
// after the types that name them.
TypeInfo& Registry::add(std::string name, TypeKind kind, std::type_index type) {
    dirty_ = true;
    if (auto it = byType_.find(type); it != byType_.end()) {
        // The same C++ type registered again (tests do): its description starts afresh.
        TypeInfo& info = *it->second;
        if (info.name != name) {
            // The old name is dropped only while it still leads here; another type may have taken
            // it over since.
            if (auto n = byName_.find(info.name); n != byName_.end() && n->second == &info) byName_.erase(n);
        }
        // Overwritten in place rather than replaced, so byType_, types_ and pointers held by
        // callers still point at this entry.
        info = TypeInfo{};
        info.name = name;
        info.kind = kind;
        info.type = type;
        byName_[std::move(name)] = &info;
        return info;
    }
    if (auto it = byName_.find(name); it != byName_.end())
        log::warn("Type name '{}' registered for two C++ types; files and scenarios see the later one", name);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->kind = kind;
    info->type = type;
    TypeInfo& ref = *info;
    types_.push_back(std::move(info));
    byName_[std::move(name)] = &ref;
    byType_[type] = &ref;
    return ref;
}

// Every TypeInfo pointer handed out before this dangles afterwards. Nothing is left to flatten,
// hence the cleared dirty flag.
void Registry::clear() {
    types_.clear();
    byName_.clear();
    byType_.clear();
    loaders_.clear();
    clearAssetCache();
    dirty_ = false;
    scriptingHooks_ = {};
}

// Flattens inheritance: a type's fields and operations are its bases' (outermost
// first) followed by its own; an own entry with the same name replaces the base's.
void Registry::resolveBases() const {
    // Costs work only on the first lookup after a registration. That lookup rebuilds the field and
    // method lists of every type, so FieldInfo and MethodInfo pointers, FieldRefs included, must
    // not be kept across a registration.
    if (!dirty_) return;
    dirty_ = false;
    std::unordered_map<const TypeInfo*, int> state;  // 1 = resolving, 2 = done
    std::function<void(TypeInfo&)> resolve = [&](TypeInfo& t) {
        int& s = state[&t];
        if (s == 2) return;
        // Meeting a type still being resolved means the base chain has come back to it; returning
        // here ends the recursion.
        if (s == 1) {
            log::error("Type '{}' inherits from itself", t.name);
            return;
        }
        s = 1;
        // Both lists are derived data, rebuilt from the base and from ownFields and ownMethods, so
        // a second pass does not double the entries.
        t.fields.clear();
        t.methods.clear();
        if (t.baseType) {
            auto it = byType_.find(*t.baseType);
            if (it == byType_.end()) {
                log::warn("Type '{}' names a base that is not registered", t.name);
            } else {
                TypeInfo& b = *it->second;
                // The base must be complete first, since its flattened lists, with all it
                // inherited, are what is copied below.
                resolve(b);
                auto up = t.toBase;
                for (const FieldInfo& f : b.fields) {
                    FieldInfo c = f;
                    // The base's accessor expects a pointer to the base, so the pointer is
                    // converted first. The conversions chain: for C deriving from B deriving from
                    // A, a field of A read through C goes C to B, then B to A, then to the member.
                    c.address = [addr = f.address, up](void* p) { return addr(up(p)); };
                    t.fields.push_back(std::move(c));
                }
                for (const MethodInfo& m : b.methods) {
                    MethodInfo c = m;
                    c.call = [call = m.call, up](void* p, const Value& v) { call(up(p), v); };
                    t.methods.push_back(std::move(c));
                }
            }
        }
        for (const FieldInfo& f : t.ownFields) {
            // Removing before appending moves a replaced field to the end: base fields a, b with
            // an own a give b, a. Names thus stay unique between inherited and own fields.
            std::erase_if(t.fields, [&](const FieldInfo& x) { return x.name == f.name; });
            t.fields.push_back(f);
        }
        for (const MethodInfo& m : t.ownMethods) {
            std::erase_if(t.methods, [&](const MethodInfo& x) { return x.name == m.name; });
            t.methods.push_back(m);
        }
        state[&t] = 2;
    };
    for (auto& t : types_) resolve(*t);
}

const TypeInfo* Registry::find(std::string_view name) const {
    resolveBases();
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
    resolveBases();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::types() const {
    resolveBases();
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

// Types are compared by address, so both must come from this registry. The limit of 64 steps ends
// the walk when bases form a loop.
bool Registry::isA(const TypeInfo& type, const TypeInfo& base) const {
    const TypeInfo* t = &type;
    for (int guard = 0; t && guard < 64; ++guard) {
        if (t == &base) return true;
        if (!t->baseType) return false;
        t = find(*t->baseType);
    }
    return false;
}

// The exact dynamic type is tried first. Otherwise all component types are tested and the one with
// the longest base chain wins; on equal depth the one registered first stays. Null when none fits.
const TypeInfo* Registry::typeOf(const Component& c) const {
    if (const TypeInfo* t = find(std::type_index(typeid(c)))) return t;
    // Not registered itself: the registered component type nearest to it (the deepest one it is).
    const TypeInfo* best = nullptr;
    // Below any real depth, so a matching type without a base, at depth 0, is still taken.
    int bestDepth = -1;
    for (auto& t : types_) {
        if (t->kind != TypeKind::Component || !t->instanceOf) continue;
        if (!t->instanceOf(const_cast<Component&>(c))) continue;
        int depth = 0;
        // Counts the steps up to the root: with Door based on Interactable, and that on nothing,
        // Door gets 1 and Interactable 0, so an unregistered subclass of Door is treated as a
        // Door.
        for (const TypeInfo* b = t.get(); b && b->baseType && depth < 64; b = find(*b->baseType)) ++depth;
        if (depth > bestDepth) {
            best = t.get();
            bestDepth = depth;
        }
    }
    return best;
}

// Derived types match too, as instanceOf tests the object itself. An unknown name and a name of
// another kind both give null, the same as no match.
Component* Registry::findComponent(const SceneObject& object, std::string_view typeName,
                                   bool onDestroyedObject) const {
    const TypeInfo* t = find(typeName);
    if (!t || t->kind != TypeKind::Component || !t->instanceOf) return nullptr;
    for (auto& c : object.components())
        if ((!c->destroying() || onDestroyedObject) && t->instanceOf(*c)) return c.get();
    return nullptr;
}

namespace {

// The result has at least one part: "" gives one empty part and "a..b" gives "a", "", "b". The
// parts are views into `path`, which must outlive them.
std::vector<std::string_view> splitDots(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

}  // namespace

namespace {
struct Located {
    const FieldInfo* field = nullptr;
    void* address = nullptr;
};
}  // namespace

// Walks "a.b.c": every part but the last must be a record field.
static bool locateIn(const Registry& reg, const TypeInfo& type, void* instance, std::string_view path, Located& out,
                   std::string& err) {
    const TypeInfo* t = &type;
    void* p = instance;
    auto parts = splitDots(path);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const FieldInfo* f = t->field(parts[i]);
        if (!f) {
            err = "'" + t->name + "' has no field '" + std::string(parts[i]) + "'";
            return false;
        }
        // `p` must point at an instance of `t`; the two advance together at the end of the loop.
        // For "mouseLook.XSensitivity" the first pass yields the address of the mouseLook record,
        // and the second looks up XSensitivity inside it.
        void* addr = f->address(p);
        if (i + 1 == parts.size()) {
            out.field = f;
            out.address = addr;
            return true;
        }
        const TypeInfo* rec = reg.find(f->valueType);
        if (!rec || rec->kind != TypeKind::Record) {
            err = "field '" + std::string(parts[i]) + "' of '" + t->name + "' has no fields";
            return false;
        }
        t = rec;
        p = addr;
    }
    return false;
}

std::optional<Registry::FieldRef> Registry::locate(Component& c, std::string_view fieldPath,
                                                   std::string* error) const {
    std::string err;
    const TypeInfo* t = typeOf(c);
    if (!t) {
        if (error) *error = "component type is not registered";
        return std::nullopt;
    }
    Located loc;
    // Field accessors expect a pointer to the registered type, which may be a base of the
    // component's own type. instanceOf supplies that pointer; the address of `c` itself could
    // differ.
    if (!locateIn(*this, *t, t->instanceOf(c), fieldPath, loc, err)) {
        if (error) *error = err;
        return std::nullopt;
    }
    return FieldRef{loc.field, loc.address};
}

std::optional<Value> Registry::get(Component& c, std::string_view fieldPath, std::string* error) const {
    auto ref = locate(c, fieldPath, error);
    if (!ref) return std::nullopt;
    // The codec reads straight from the member, so the Value shows its state at this moment.
    return ref->field->type->get(ref->address, *this);
}

bool Registry::set(Component& c, std::string_view fieldPath, const Value& value, std::string* error) const {
    auto ref = locate(c, fieldPath, error);
    if (!ref) return false;
    // Checked before the codec runs, so a refused write leaves the member untouched.
    if (hasFlag(ref->field->flags, FieldFlags::ReadOnly)) {
        if (error) *error = "field '" + ref->field->name + "' is read-only";
        return false;
    }
    std::string err;
    if (!ref->field->type->set(ref->address, value, *this, err)) {
        if (error) *error = "field '" + ref->field->name + "': " + err;
        return false;
    }
    return true;
}

bool Registry::invoke(Component& c, std::string_view method, const Value& arg, std::string* error) const {
    const TypeInfo* t = typeOf(c);
    if (!t) {
        if (error) *error = "component type is not registered";
        return false;
    }
    const MethodInfo* m = t->method(method);
    // A registered operation called SetEnabled takes precedence over this built-in one. Without an
    // argument it switches the component on.
    if (!m && method == "SetEnabled") {
        // Every component can be switched on and off from an action list or a scenario.
        c.setEnabled(arg.isNull() ? true : arg.asBool(true));
        return true;
    }
    if (!m) {
        if (error) *error = "'" + t->name + "' has no operation '" + std::string(method) + "'";
        return false;
    }
    // The operation itself reports nothing back; true means that it was found and called.
    m->call(t->instanceOf(c), arg);
    return true;
}

// An unknown type and an unknown field give the same error text.
std::optional<Value> Registry::getStatic(std::string_view typeName, std::string_view field, std::string* error) const {
    const TypeInfo* t = find(typeName);
    const StaticFieldInfo* s = t ? t->staticField(field) : nullptr;
    if (!s) {
        if (error) *error = "no static value " + std::string(typeName) + "." + std::string(field);
        return std::nullopt;
    }
    return s->get();
}

bool Registry::setStatic(std::string_view typeName, std::string_view field, const Value& value,
                         std::string* error) const {
    const TypeInfo* t = find(typeName);
    const StaticFieldInfo* s = t ? t->staticField(field) : nullptr;
    std::string err;
    // Each branch that fails leaves its reason in `err` and falls through to the common exit; only
    // a successful set returns early. A static value without a setter counts as read-only.
    if (!s) err = "no static value " + std::string(typeName) + "." + std::string(field);
    else if (!s->set) err = "static value " + std::string(typeName) + "." + std::string(field) + " is read-only";
    else if (s->set(value, err)) return true;
    if (error) *error = err;
    return false;
}

// The invoker keeps a plain pointer to this registry, so the registry must outlive every action
// list call made through it.
void Registry::installActionInvoker() const {
    const Registry* self = this;
    ActionList::setInvoker([self](SceneObject& target, const std::string& component, const std::string& method,
                                  const Value& arg) {
        // An object destroyed in this frame is there until its end, and the later
        // actions of a list still reach its components.
        Component* c = self->findComponent(target, component, target.destroying());
        if (!c) return false;
        std::string err;
        if (!self->invoke(*c, method, arg, &err)) return false;
        return true;
    });
}

}  // namespace nh::content
