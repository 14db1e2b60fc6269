/*
 * Turns C++ types into registry entries that can be used without knowing the type. A Registry
 * template adds a TypeInfo and fills in how to create or recognise the type; those that return a
 * TypeBuilder let chained calls append fields, static values and operations to that entry. Each
 * call wraps its typed pointer in a function over void* or Value, so the pointer passed in later
 * must really be the address of a T. Adding a base, field or operation also sets the registry's
 * dirty_ flag, which static values do not.
 */
#pragma once
// Describing types to the registry: Registry's component<T>(), asset<T>(),
// record<T>(), statics<T>(), enumeration<E>(), assetLoader<T>() and
// generatedAssets<T>(), and the TypeBuilder they return. For the *Types.cpp files
// of each facility; code that only looks types up includes Registry.h.
#include "engine/reflect/Codec.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"

#include <type_traits>


namespace nh::content {

namespace detail {

// The argument of an operation: its kind for the registry and its value from a Value.
template <class A>
constexpr ArgKind argKindOf() {
    // bool must be tested before the integers, because std::is_integral is true for it as well.
    // The final static_assert depends on A, so it fires only when an unsupported type is actually
    // used.
    if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<A>) return ArgKind::Float;
    else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<A, SceneObject*>) return ArgKind::Object;
    else static_assert(sizeof(A) == 0, "operations take no argument or one int, float, bool, string or SceneObject*");
}

// Must keep the same branches as argKindOf, which declares the kind that this function unpacks.
// The last branch can assume SceneObject*, since methodWithArg also calls argKindOf and that
// rejects any other type at compile time.
template <class A>
A argFrom(const Value& v) {
    if constexpr (std::is_same_v<A, bool>) return v.asBool();
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return static_cast<A>(v.asInt());
    else if constexpr (std::is_floating_point_v<A>) return static_cast<A>(v.asDouble());
    else if constexpr (std::is_same_v<A, std::string>) return v.asString();
    else return v.asObject();
}

}  // namespace detail

// Holds only references, so the registry and the TypeInfo must outlive the builder. Methods return
// *this for chaining, and entries are appended without a check for repeated names.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(Registry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    // Inherits the fields and operations of a registered base (it may be registered later).
    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>, "base<B>() needs a base class of T");
        info_.baseType = std::type_index(typeid(B));
        // Going through T* lets the compiler adjust the address when B is not at the start of T,
        // as with multiple inheritance; reusing p as a B* would then point to the wrong place.
        // There is room for one base, so a second call replaces the first.
        info_.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        registry_.dirty_ = true;
        return *this;
    }

    // A field; its default is the member's initial value.
    template <class M, class C>
    TypeBuilder& field(std::string name, M C::*member, FieldFlags flags = FieldFlags::None) {
        // The member may be declared in a base C of T, which allows fields of an unregistered base
        // to be listed directly on T.
        static_assert(std::is_base_of_v<C, T>, "the member must belong to T or one of its bases");
        FieldInfo f;
        f.name = std::move(name);
        f.type = &fieldTypeOf<M>();
        f.flags = flags;
        f.valueType = typeid(M);
        // Returns the address of the member inside the object at p. It carries no type, so it must
        // be used with the f.type stored beside it, which was chosen for the same M.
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
        // The registry is captured by pointer for later calls, so it must outlive these functions,
        // and so must the variable. The type name, by contrast, is worked out now, from what is
        // registered at this point.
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
        // When lambdas are passed, M has to be written out, as in staticField<int>(...), because
        // it cannot be deduced from a lambda through std::function.
        StaticFieldInfo s;
        s.name = std::move(name);
        const Registry* reg = &registry_;
        s.typeName = fieldTypeOf<M>().name(registry_);
        s.get = [getter, reg] {
            M v = getter();
            return fieldTypeOf<M>().get(&v, *reg);
        };
        // Without a setter s.set stays empty, which marks the value as read-only; test it before
        // calling.
        if (setter)
            s.set = [getter, setter, reg](const Value& val, std::string& err) {
                // Starts from the current value because set works on an existing M in place. The
                // setter runs only after the conversion succeeds, so a refused value never reaches
                // the class.
                M v = getter();
                if (!fieldTypeOf<M>().set(&v, val, *reg, err)) return false;
                setter(v);
                return true;
            };
        info_.statics.push_back(std::move(s));
        return *this;
    }

    // Operations scenes and scenarios may call: no argument, or one of int, float,
    // double, bool, std::string (by value or const&) or nh::SceneObject*. A bool,
    // number or text result is kept for scenarios (MethodInfo::result); others are ignored.
    template <class R, class C>
    TypeBuilder& method(std::string name, R (C::*fn)()) {
        return methodWithoutArg<R>(std::move(name), fn);
    }
    template <class R, class C>
    TypeBuilder& method(std::string name, R (C::*fn)() const) {
        return methodWithoutArg<R>(std::move(name), fn);
    }
    template <class R, class C, class A>
    TypeBuilder& method(std::string name, R (C::*fn)(A)) {
        // Stripping const and the reference makes a const std::string& parameter count as
        // std::string, both for its kind and for the temporary that is passed.
        return methodWithArg<R, std::remove_cvref_t<A>>(std::move(name), fn);
    }
    template <class R, class C, class A>
    TypeBuilder& method(std::string name, R (C::*fn)(A) const) {
        return methodWithArg<R, std::remove_cvref_t<A>>(std::move(name), fn);
    }
    // An operation written as a function (for overloads or adapters).
    TypeBuilder& method(std::string name, ArgKind arg, std::function<void(T&, const Value&)> fn) {
        // Operations given this way have no result function, since fn returns void.
        return addMethod(std::move(name), arg, std::move(fn));
    }

    TypeInfo& info() { return info_; }

private:
    // Exactly these five types give a result. Others, such as long or an enum, compile but get
    // only the call.
    template <class R>
    static constexpr bool kHasResult =
        std::is_same_v<std::remove_cvref_t<R>, bool> || std::is_same_v<std::remove_cvref_t<R>, int> ||
        std::is_same_v<std::remove_cvref_t<R>, float> || std::is_same_v<std::remove_cvref_t<R>, double> ||
        std::is_same_v<std::remove_cvref_t<R>, std::string>;

    // Attaches to the last entry in ownMethods, so it must directly follow the addMethod call that
    // created the operation.
    void setResult(std::function<Value(T&, const Value&)> fn) {
        info_.ownMethods.back().result = [fn = std::move(fn)](void* p, const Value& v) { return fn(*static_cast<T*>(p), v); };
    }

    TypeBuilder& addMethod(std::string name, ArgKind arg, std::function<void(T&, const Value&)> fn) {
        MethodInfo m;
        m.name = std::move(name);
        m.arg = arg;
        m.call = [fn = std::move(fn)](void* p, const Value& v) { fn(*static_cast<T*>(p), v); };
        info_.ownMethods.push_back(std::move(m));
        registry_.dirty_ = true;
        return *this;
    }

    // One operation of a member function (const or not) with no argument, or with one.
    template <class R, class Fn>
    TypeBuilder& methodWithoutArg(std::string name, Fn fn) {
        // call and result each invoke the member function themselves. Use one or the other for a
        // single operation, since using both would run its side effects twice.
        addMethod(std::move(name), ArgKind::None, [fn](T& t, const Value&) { (t.*fn)(); });
        if constexpr (kHasResult<R>) setResult([fn](T& t, const Value&) { return Value((t.*fn)()); });
        return *this;
    }
    template <class R, class Arg, class Fn>
    TypeBuilder& methodWithArg(std::string name, Fn fn) {
        addMethod(std::move(name), detail::argKindOf<Arg>(),
                  [fn](T& t, const Value& v) { (t.*fn)(detail::argFrom<Arg>(v)); });
        if constexpr (kHasResult<R>)
            setResult([fn](T& t, const Value& v) { return Value((t.*fn)(detail::argFrom<Arg>(v))); });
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
    // Gives null when c is not a T, and succeeds for classes derived from T. The cast also yields
    // the true T address, which the field and method functions rely on when they cast the void*
    // back.
    info.instanceOf = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
    return TypeBuilder<T>(*this, info);
}

template <class T>
TypeBuilder<T> Registry::asset(std::string name) {
    static_assert(std::is_default_constructible_v<T>, "asset<T>() needs a default-constructible type");
    TypeInfo& info = add(std::move(name), TypeKind::Asset, typeid(T));
    // The shared_ptr<void> keeps the deleter made for T, so the object is destroyed correctly
    // although its type is no longer visible.
    info.make = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    return TypeBuilder<T>(*this, info);
}

template <class T>
TypeBuilder<T> Registry::record(std::string name) {
    TypeInfo& info = add(std::move(name), TypeKind::Record, typeid(T));
    // Unlike assets, records may lack a default constructor; make is then left empty.
    if constexpr (std::is_default_constructible_v<T>)
        info.make = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    return TypeBuilder<T>(*this, info);
}

// T serves only as the key and as the owner of the static values, so no way to create an instance
// is stored.
template <class T>
TypeBuilder<T> Registry::statics(std::string name) {
    TypeInfo& info = add(std::move(name), TypeKind::Statics, typeid(T));
    return TypeBuilder<T>(*this, info);
}

template <class E>
void Registry::enumeration(std::string name, std::vector<std::pair<std::string, int>> values) {
    static_assert(std::is_enum_v<E>, "enumeration<E>() needs an enum type");
    TypeInfo& info = add(std::move(name), TypeKind::Enum, typeid(E));
    // The order given here is kept, and it is the order in which readEnum lists the names in its
    // error.
    for (auto& [n, v] : values) info.enumValues.push_back({n, v});
}

template <class T>
void Registry::assetLoader(
    std::function<std::shared_ptr<const T>(const std::filesystem::path& file, std::string& error)> fn) {
    // One loader is kept per type, so a later call for the same T replaces the earlier one. The
    // result loses its type but keeps shared ownership; whoever receives it must cast back to the
    // T of the key. A null result stays null.
    loaders_[typeid(T)] = [fn = std::move(fn)](const std::filesystem::path& f, std::string& err) {
        return std::static_pointer_cast<const void>(fn(f, err));
    };
}

template <class T>
void Registry::generatedAssets(std::string scheme,
                               std::function<std::shared_ptr<const T>(const std::string& name, std::string& error)> fn) {
    // The key is the pair of type and scheme, so one scheme can serve several asset types, each
    // with its own generator. Registering the same pair again replaces the earlier function.
    generators_[{typeid(T), std::move(scheme)}] = [fn = std::move(fn)](const std::string& name, std::string& err) {
        return std::static_pointer_cast<const void>(fn(name, err));
    };
}

}  // namespace nh::content
