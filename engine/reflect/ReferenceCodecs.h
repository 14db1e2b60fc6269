#pragma once
// Codecs of members that refer to something else (ReferenceCodecs.cpp):
//   nh::Ref<nh::SceneObject>          an object path in the same scene: "House/Hall/Door"
//   nh::Ref<T> (T a component)        "House/Hall/Door" (first T there) or "House/Hall/Door#Door"
//   nh::ObjectTemplatePtr             the name of a template defined in the same file
//   std::shared_ptr<(const) T>        an asset by content path: "audio/door.wav", "data/sprites.yaml"
//   nh::Observable<nh::Ref<X>>        read-only: its current value, by path
#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Codec.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

namespace nh::content {

namespace detail {

// Object references: an empty or null node leaves the reference unset (no error).
// `resolve` gets the object and the component name after '#'.
bool readReference(const Node& n, LoadContext& ctx, LoadContext::Apply resolve);
// The component of `object` that `isWanted` accepts: the one named (registered type
// name) or else the first; an error text when there is none.
Component* pickComponent(SceneObject& object, const std::string& named, const Registry& r,
                         const std::function<bool(Component&)>& isWanted, const std::string& wantedName,
                         std::string& err);
SceneObject* objectFromValue(const Value& v);

// Sets a reference from a value: nothing clears it; an object goes to `take`, which
// sets the reference, or sets `err` and returns false when the object will not do.
template <class R, class Take>
bool setReference(R& dst, const Value& v, std::string& err, Take take) {
    if (v.isNull()) {
        dst.reset();
        return true;
    }
    SceneObject* o = objectFromValue(v);
    if (!o) {
        err = "no such object";
        return false;
    }
    return take(*o);
}

bool readTemplate(const Node& n, ObjectTemplatePtr& out, LoadContext& ctx);
bool readAsset(const Node& n, std::type_index type, std::shared_ptr<const void>& out, LoadContext& ctx);
Value assetToValue(const void* asset, const Registry& r);
bool assetFromValue(std::type_index type, const Value& v, std::shared_ptr<const void>& out, const Registry& r,
                    std::string& err);

}  // namespace detail

template <>
struct Codec<Ref<SceneObject>> {
    static std::string name(const Registry&) { return "ref<SceneObject>"; }
    static bool read(Ref<SceneObject>& dst, const Node& n, LoadContext& ctx) {
        dst.reset();
        Ref<SceneObject>* p = &dst;
        return detail::readReference(n, ctx, [p](SceneObject& o, const std::string& comp) -> std::string {
            if (!comp.empty()) return "an object reference names no component ('#" + comp + "')";
            *p = Ref<SceneObject>(&o);
            return {};
        });
    }
    static Value get(const Ref<SceneObject>& v, const Registry&) { return v ? Value(v) : Value(); }
    static bool set(Ref<SceneObject>& dst, const Value& v, const Registry&, std::string& err) {
        return detail::setReference(dst, v, err, [&dst](SceneObject& o) {
            dst = Ref<SceneObject>(&o);
            return true;
        });
    }
};

template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string name(const Registry& r) { return "ref<" + detail::typeNameOf(typeid(T), r) + ">"; }
    static bool isT(Component& c) { return dynamic_cast<T*>(&c) != nullptr; }
    static bool read(Ref<T>& dst, const Node& n, LoadContext& ctx) {
        dst.reset();
        Ref<T>* p = &dst;
        const Registry* r = &ctx.registry();
        return detail::readReference(n, ctx, [p, r](SceneObject& o, const std::string& comp) -> std::string {
            std::string err;
            Component* c = detail::pickComponent(o, comp, *r, &isT, detail::typeNameOf(typeid(T), *r), err);
            if (!c) return err;
            *p = Ref<T>(dynamic_cast<T*>(c));
            return {};
        });
    }
    static Value get(const Ref<T>& v, const Registry&) {
        return v ? Value(Ref<SceneObject>(&v.get()->object())) : Value();
    }
    static bool set(Ref<T>& dst, const Value& v, const Registry& r, std::string& err) {
        return detail::setReference(dst, v, err, [&](SceneObject& o) {
            Component* c = detail::pickComponent(o, "", r, &isT, detail::typeNameOf(typeid(T), r), err);
            if (!c) return false;
            dst = Ref<T>(dynamic_cast<T*>(c));
            return true;
        });
    }
};

template <>
struct Codec<ObjectTemplatePtr> {
    static std::string name(const Registry&) { return "template"; }
    static bool read(ObjectTemplatePtr& dst, const Node& n, LoadContext& ctx) { return detail::readTemplate(n, dst, ctx); }
    static Value get(const ObjectTemplatePtr& v, const Registry&) { return v ? Value(v->name()) : Value(); }
    static bool set(ObjectTemplatePtr& dst, const Value& v, const Registry&, std::string& err) {
        if (v.isNull()) {
            dst.reset();
            return true;
        }
        err = "templates are set in scene files";
        return false;
    }
};

template <class P, class T>
struct AssetCodec {
    static std::string name(const Registry& r) { return "asset<" + detail::typeNameOf(typeid(T), r) + ">"; }
    static bool read(P& dst, const Node& n, LoadContext& ctx) {
        std::shared_ptr<const void> a;
        if (!detail::readAsset(n, typeid(T), a, ctx)) return false;
        dst = std::const_pointer_cast<T>(std::static_pointer_cast<const T>(a));
        return true;
    }
    static Value get(const P& v, const Registry& r) { return detail::assetToValue(v.get(), r); }
    static bool set(P& dst, const Value& v, const Registry& r, std::string& err) {
        std::shared_ptr<const void> a;
        if (!detail::assetFromValue(typeid(T), v, a, r, err)) return false;
        dst = std::const_pointer_cast<T>(std::static_pointer_cast<const T>(a));
        return true;
    }
};
template <class T>
struct Codec<std::shared_ptr<const T>, std::enable_if_t<!std::is_same_v<T, ObjectTemplate>>>
    : AssetCodec<std::shared_ptr<const T>, std::remove_const_t<T>> {};
template <class T>
struct Codec<std::shared_ptr<T>, std::enable_if_t<!std::is_const_v<T>>> : AssetCodec<std::shared_ptr<T>, T> {};

// An observable reference is for reading only (register it FieldFlags::ReadOnly):
// what it points at is the owner's running state, which neither a scene file nor a
// scenario sets.
template <class X>
struct Codec<Observable<Ref<X>>> {
    static std::string name(const Registry& r) { return "observable<" + Codec<Ref<X>>::name(r) + ">"; }
    static bool read(Observable<Ref<X>>&, const Node& n, LoadContext& ctx) {
        ctx.error(n, "an observable reference is read-only");
        return false;
    }
    static Value get(const Observable<Ref<X>>& v, const Registry& r) { return Codec<Ref<X>>::get(v.value(), r); }
    static bool set(Observable<Ref<X>>&, const Value&, const Registry&, std::string& err) {
        err = "an observable reference is read-only";
        return false;
    }
};

}  // namespace nh::content
