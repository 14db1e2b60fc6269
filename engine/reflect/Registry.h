#pragma once
// The content registry: every type that scene files, asset files, scenarios and
// the checker may use, described once next to its class.
//
//     void registerDoorTypes(nh::content::Registry& r) {
//         r.enumeration<DoorState>("DoorState", {{"Closed", 0}, {"Open", 1}});
//         r.component<Door>("Door")
//             .base<Interactable>()                       // a registered base: its fields and operations
//             .field("LerpDuration", &Door::LerpDuration)  // default: the member's initial value
//             .field("OnOpen", &Door::OnOpen)             // an action list wired in the scene
//             .field("isOpen", &Door::isOpen, nh::content::FieldFlags::RuntimeOnly)
//             .method("Interact", &Door::Interact)
//             .method("SetDoorID", &Door::SetDoorID)      // one argument: int, float, bool, string, SceneObject*
//             .staticField("openDoors", &Door::openDoors);  // static:Door.openDoors in scenarios
//         r.record<Sentence>("Sentence").field("text", &Sentence::text);
//         r.asset<DialogData>("DialogData").field("sentences", &DialogData::sentences);
//     }
//
// Field types are chosen from the member's C++ type (see Codecs.h and
// docs/content.md). Registration is explicit: nothing registers itself from a
// static initialiser; registerEngineTypes (EngineTypes.h) and
// game::registerGameTypes are called by the app and by tests.
#include "engine/reflect/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/ScriptingHooks.h"
#include "engine/core/Value.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nh::content {

template <class T>
class TypeBuilder;

class Registry {
public:
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The registry the app, the scene loader and action lists use.
    static Registry& global();

    // A component type; `name` is the name scene files use.
    template <class T>
    TypeBuilder<T> component(std::string name);
    // A data asset type, loaded from a YAML asset file that sets its fields.
    template <class T>
    TypeBuilder<T> asset(std::string name);
    // A plain record used as a field: a nested map in files.
    template <class T>
    TypeBuilder<T> record(std::string name);
    // A class that is only a holder of static values (static:Name.field in scenarios).
    template <class T>
    TypeBuilder<T> statics(std::string name);
    // An enumeration; files may give a value by name or by number.
    template <class E>
    void enumeration(std::string name, std::vector<std::pair<std::string, int>> values);

    // Loads assets of type T from files (audio clips, sprites, trees, ...). The
    // function receives the resolved file and returns the asset, or nullptr with
    // an error text.
    template <class T>
    void assetLoader(std::function<std::shared_ptr<const T>(const std::filesystem::path& file, std::string& error)> fn);

    // Assets of type T made by code from a name rather than read from a file:
    // content paths "<scheme>://<name>" (for example "clip://door_open").
    template <class T>
    void generatedAssets(std::string scheme,
                         std::function<std::shared_ptr<const T>(const std::string& name, std::string& error)> fn);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    // The registered type of a component: its own type, or the nearest registered base.
    const TypeInfo* typeOf(const Component& c) const;
    // Every registered type in registration order.
    std::vector<const TypeInfo*> types() const;
    // True when `type` is `base` or derives from it through registered bases.
    bool isA(const TypeInfo& type, const TypeInfo& base) const;

    // The first live component of the object whose registered type is `typeName` (or
    // derives from it); with `onDestroyedObject`, also one that goes with its object
    // at the end of the frame.
    Component* findComponent(const SceneObject& object, std::string_view typeName,
                             bool onDestroyedObject = false) const;

    // Reflection for scenarios and action lists. A field path may go into records
    // ("mouseLook.XSensitivity"). Failures return nullopt/false with an error text.
    struct FieldRef {
        const FieldInfo* field = nullptr;
        void* address = nullptr;  // the member inside the component (or inside a record field of it)
    };
    std::optional<FieldRef> locate(Component& c, std::string_view fieldPath, std::string* error = nullptr) const;
    std::optional<Value> get(Component& c, std::string_view fieldPath, std::string* error = nullptr) const;
    bool set(Component& c, std::string_view fieldPath, const Value& value, std::string* error = nullptr) const;
    bool invoke(Component& c, std::string_view method, const Value& arg, std::string* error = nullptr) const;
    std::optional<Value> getStatic(std::string_view typeName, std::string_view field, std::string* error = nullptr) const;
    bool setStatic(std::string_view typeName, std::string_view field, const Value& value,
                   std::string* error = nullptr) const;
    // Makes action lists call registered operations by name (ActionList::setInvoker).
    void installActionInvoker() const;

    // ---- Assets ----
    // The folder content paths are relative to (default: $NH_CONTENT_DIR, else the source tree's content/).
    void setContentRoot(std::filesystem::path root);
    const std::filesystem::path& contentRoot() const { return contentRoot_; }
    // The file of a content path, or an error when the path is absolute, leaves the content folder or is empty.
    std::optional<std::filesystem::path> resolveContentPath(const std::string& path, std::string& error) const;
    // An asset by content path, cached; nullptr with an error text when it cannot be loaded.
    std::shared_ptr<const void> loadAsset(std::type_index type, const std::string& path, std::string& error) const;
    // The content path an asset was loaded from ("" when unknown).
    std::string assetPath(const void* asset) const;
    bool hasAssetLoader(std::type_index type) const;
    void clearAssetCache() const;

    // The game's answers to what a scripted run asks (filled in at type registration).
    ScriptingHooks& scriptingHooks() { return scriptingHooks_; }
    const ScriptingHooks& scriptingHooks() const { return scriptingHooks_; }

    // Drops every registration (tests).
    void clear();

private:
    template <class T>
    friend class TypeBuilder;
    using AnyLoader = std::function<std::shared_ptr<const void>(const std::filesystem::path&, std::string&)>;

    TypeInfo& add(std::string name, TypeKind kind, std::type_index type);
    void resolveBases() const;
    std::shared_ptr<const void> loadDataAsset(const TypeInfo& type, const std::filesystem::path& file,
                                              const std::string& contentPath, std::string& error) const;

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    mutable bool dirty_ = false;
    std::unordered_map<std::type_index, AnyLoader> loaders_;
    using AnyGenerator = std::function<std::shared_ptr<const void>(const std::string&, std::string&)>;
    std::map<std::pair<std::type_index, std::string>, AnyGenerator> generators_;
    std::filesystem::path contentRoot_;
    mutable std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> assetCache_;
    mutable std::unordered_map<const void*, std::string> assetPaths_;
    ScriptingHooks scriptingHooks_;
};

}  // namespace nh::content

#include "engine/reflect/Codecs.h"

namespace nh::content {

template <class T>
class TypeBuilder {
public:
    TypeBuilder(Registry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    // Inherits the fields and operations of a registered base (it may be registered later).
    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>, "base<B>() needs a base class of T");
        info_.baseType = std::type_index(typeid(B));
        info_.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        registry_.dirty_ = true;
        return *this;
    }

    // A field; its default is the member's initial value.
    template <class M, class C>
    TypeBuilder& field(std::string name, M C::*member, FieldFlags flags = FieldFlags::None) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to T or one of its bases");
        FieldInfo f;
        f.name = std::move(name);
        f.type = &fieldTypeOf<M>();
        f.flags = flags;
        f.valueType = typeid(M);
        f.address = [member](void* p) -> void* { return &(static_cast<T*>(p)->*member); };
        info_.ownFields.push_back(std::move(f));
        registry_.dirty_ = true;
        return *this;
    }

    // A static value of the class, by pointer (read and set).
    template <class M>
    TypeBuilder& staticField(std::string name, M* variable) {
        StaticFieldInfo s;
        s.name = std::move(name);
        const Registry* reg = &registry_;
        s.typeName = fieldTypeOf<M>().name(registry_);
        s.get = [variable, reg] { return fieldTypeOf<M>().get(variable, *reg); };
        s.set = [variable, reg](const Value& v, std::string& err) { return fieldTypeOf<M>().set(variable, v, *reg, err); };
        info_.statics.push_back(std::move(s));
        return *this;
    }
    // A static value through a getter and an optional setter.
    template <class M>
    TypeBuilder& staticField(std::string name, std::function<M()> getter, std::function<void(const M&)> setter = {}) {
        StaticFieldInfo s;
        s.name = std::move(name);
        const Registry* reg = &registry_;
        s.typeName = fieldTypeOf<M>().name(registry_);
        s.get = [getter, reg] {
            M v = getter();
            return fieldTypeOf<M>().get(&v, *reg);
        };
        if (setter)
            s.set = [getter, setter, reg](const Value& val, std::string& err) {
                M v = getter();
                if (!fieldTypeOf<M>().set(&v, val, *reg, err)) return false;
                setter(v);
                return true;
            };
        info_.statics.push_back(std::move(s));
        return *this;
    }

    // Operations scenes and scenarios may call: no argument, or one of int, float,
    // double, bool, std::string (by value or const&) or nh::SceneObject*. A result is ignored.
    template <class R, class C>
    TypeBuilder& method(std::string name, R (C::*fn)()) {
        return addMethod(std::move(name), ArgKind::None, [fn](T& t, const Value&) { (t.*fn)(); });
    }
    template <class R, class C>
    TypeBuilder& method(std::string name, R (C::*fn)() const) {
        return addMethod(std::move(name), ArgKind::None, [fn](T& t, const Value&) { (t.*fn)(); });
    }
    template <class R, class C, class A>
    TypeBuilder& method(std::string name, R (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        return addMethod(std::move(name), detail::argKindOf<Arg>(),
                         [fn](T& t, const Value& v) { (t.*fn)(detail::argFrom<Arg>(v)); });
    }
    // An operation written as a function (for overloads or adapters).
    TypeBuilder& method(std::string name, ArgKind arg, std::function<void(T&, const Value&)> fn) {
        return addMethod(std::move(name), arg, std::move(fn));
    }

    TypeInfo& info() { return info_; }

private:
    TypeBuilder& addMethod(std::string name, ArgKind arg, std::function<void(T&, const Value&)> fn) {
        MethodInfo m;
        m.name = std::move(name);
        m.arg = arg;
        m.call = [fn = std::move(fn)](void* p, const Value& v) { fn(*static_cast<T*>(p), v); };
        info_.ownMethods.push_back(std::move(m));
        registry_.dirty_ = true;
        return *this;
    }

    Registry& registry_;
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> Registry::component(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "component<T>() needs a Component type");
    TypeInfo& info = add(std::move(name), TypeKind::Component, typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.addTo = [](SceneObject& o) -> Component& {
            return o.addComponent(std::make_unique<T>(), nh::detail::callbackMask<T>(), typeid(T));
        };
    }
    info.instanceOf = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
    return TypeBuilder<T>(*this, info);
}

template <class T>
TypeBuilder<T> Registry::asset(std::string name) {
    static_assert(std::is_default_constructible_v<T>, "asset<T>() needs a default-constructible type");
    TypeInfo& info = add(std::move(name), TypeKind::Asset, typeid(T));
    info.make = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    return TypeBuilder<T>(*this, info);
}

template <class T>
TypeBuilder<T> Registry::record(std::string name) {
    TypeInfo& info = add(std::move(name), TypeKind::Record, typeid(T));
    if constexpr (std::is_default_constructible_v<T>)
        info.make = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    return TypeBuilder<T>(*this, info);
}

template <class T>
TypeBuilder<T> Registry::statics(std::string name) {
    TypeInfo& info = add(std::move(name), TypeKind::Statics, typeid(T));
    return TypeBuilder<T>(*this, info);
}

template <class E>
void Registry::enumeration(std::string name, std::vector<std::pair<std::string, int>> values) {
    static_assert(std::is_enum_v<E>, "enumeration<E>() needs an enum type");
    TypeInfo& info = add(std::move(name), TypeKind::Enum, typeid(E));
    for (auto& [n, v] : values) info.enumValues.push_back({n, v});
}

template <class T>
void Registry::assetLoader(
    std::function<std::shared_ptr<const T>(const std::filesystem::path& file, std::string& error)> fn) {
    loaders_[typeid(T)] = [fn = std::move(fn)](const std::filesystem::path& f, std::string& err) {
        return std::static_pointer_cast<const void>(fn(f, err));
    };
}

template <class T>
void Registry::generatedAssets(std::string scheme,
                               std::function<std::shared_ptr<const T>(const std::string& name, std::string& error)> fn) {
    generators_[{typeid(T), std::move(scheme)}] = [fn = std::move(fn)](const std::string& name, std::string& err) {
        return std::static_pointer_cast<const void>(fn(name, err));
    };
}

}  // namespace nh::content
