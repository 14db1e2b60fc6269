/*
 * Maps a C++ member type, by template specialization, to a FieldType made of four functions: its
 * name, reading from a document node, getting as a Value and setting from one. fieldTypeOf<M> is
 * the way in; it wraps Codec<M>, which does the typed part and leaves the rest to the functions in
 * detail. Codecs for lists, arrays and observables call the codec of their element, and records
 * come back through the FieldType of each field. Reading reports errors to the LoadContext,
 * setting returns them in err. Object references are completed after read has returned, by
 * callbacks that write to the destination's address, so it must stay where it is until then.
 */
#pragma once
// Field codecs: the FieldType of each supported member type, chosen at compile
// time from the C++ type. Included by TypeBuilder.h; game code does not use it directly.
//
//   int, long, float, double, bool    numbers and flags
//   std::string                       text
//   glm::vec2 / vec3 / vec4           [x, y(, z(, w))]; a colour is a vec4 [r, g, b, a] ([r, g, b] means a = 1)
//   registered enums                  by name or by number
//   nh::LayerMask                     a list of layer numbers, a bit mask, `everything` or `nothing`
//   nh::Ref<nh::SceneObject>          an object path in the same scene: "House/Hall/Door"
//   nh::Ref<T> (T a component)        "House/Hall/Door" (first T there) or "House/Hall/Door#Door"
//   nh::ObjectTemplatePtr             the name of a template defined in the same file
//   std::shared_ptr<(const) T>        an asset by content path: "audio/door.wav", "data/sprites.yaml"
//   std::vector<X>, std::array<X, N>  lists of any of these
//   nh::ActionList                    a list of "Path#Type.Operation" or {target, component, method, arg}
//   nh::math::AnimationCurve          a list of keys [time, value] (smooth) or [time, value, in, out]
//   nh::Observable<X>                 like X; a scenario reads its current value
//   nh::Observable<nh::Ref<X>>        read-only: its current value, by path
//   registered records                a nested map of the record's fields
#include "engine/core/ActionList.h"
#include "engine/core/LayerMask.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/reactive/Observable.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/TypeInfo.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace nh::content {

// A declaration is enough here: this header only passes the registry on by reference or pointer
// and calls none of its members.
class Registry;

namespace detail {

// Non-template helpers, defined by family: ScalarCodecs.cpp, ReferenceCodecs.cpp,
// ActionListCodecs.cpp, CurveCodecs.cpp, RecordCodecs.cpp.
bool readBool(const Node& n, bool& out, LoadContext& ctx);
// The integer and number readers may change out even when they fail, so pass a local variable and
// copy it on success, as the codecs below do.
bool readInteger(const Node& n, std::int64_t& out, LoadContext& ctx);
bool readNumber(const Node& n, double& out, LoadContext& ctx);
bool readText(const Node& n, std::string& out, LoadContext& ctx);
bool readFloats(const Node& n, float* out, int count, bool colour, LoadContext& ctx);
// The functions that take a Value have no node to blame, so they put the reason in err and leave
// reporting to the caller.
bool setInteger(const Value& v, std::int64_t& out, std::string& err);
bool setNumber(const Value& v, double& out, std::string& err);
bool setFloats(const Value& v, float* out, int count, std::string& err);

// Enumerations pass through here as int; the type_index says which one is meant, and the templates
// below cast to the real type and back.
bool readEnum(std::type_index type, const Node& n, int& out, LoadContext& ctx);
Value enumToValue(std::type_index type, int value, const Registry& r);
bool enumFromValue(std::type_index type, const Value& v, int& out, const Registry& r, std::string& err);
std::string typeNameOf(std::type_index type, const Registry& r);

bool readLayerMask(const Node& n, LayerMask& out, LoadContext& ctx);
bool layerMaskFromValue(const Value& v, LayerMask& out, std::string& err);

// Object references: an empty or null node leaves the reference unset (no error).
// `resolve` gets the object and the component name after '#'.
bool readReference(const Node& n, LoadContext& ctx, LoadContext::Apply resolve);
// The component of `object` that `isWanted` accepts: the one named (registered type
// name) or else the first; an error text when there is none.
Component* pickComponent(SceneObject& object, const std::string& named, const Registry& r,
                         const std::function<bool(Component&)>& isWanted, const std::string& wantedName,
                         std::string& err);
// Null when the Value holds neither an object nor a path that can be found. There is no error
// text, so the callers supply their own.
SceneObject* objectFromValue(const Value& v);

// For templates and assets an empty node succeeds with a null pointer. Success therefore doesn't
// mean that there is something to point to.
bool readTemplate(const Node& n, ObjectTemplatePtr& out, LoadContext& ctx);
bool readAsset(const Node& n, std::type_index type, std::shared_ptr<const void>& out, LoadContext& ctx);
Value assetToValue(const void* asset, const Registry& r);
bool assetFromValue(std::type_index type, const Value& v, std::shared_ptr<const void>& out, const Registry& r,
                    std::string& err);

// out must be the list's final home, not a temporary: callbacks registered here write into its
// entries later.
bool readActionList(const Node& n, ActionList& out, LoadContext& ctx);
Value actionListToValue(const ActionList& list);

bool readCurve(const Node& n, math::AnimationCurve& out, LoadContext& ctx);
Value curveToValue(const math::AnimationCurve& c);
bool curveFromValue(const Value& v, math::AnimationCurve& out, std::string& err);

// dst must point to an object of exactly the type given, because the field addresses are worked
// out from it without a check.
bool readRecord(void* dst, std::type_index type, const Node& n, LoadContext& ctx);
Value recordToValue(const void* src, std::type_index type, const Registry& r);
bool recordFromValue(void* dst, std::type_index type, const Value& v, const Registry& r, std::string& err);

// Helpers for the container codecs: check the shape once, then wrap the reading of each element in
// enterItem and leaveItem.
bool expectList(const Node& n, LoadContext& ctx);
void enterItem(LoadContext& ctx, std::size_t index);
void leaveItem(LoadContext& ctx);

// Answers at compile time whether a type is a Ref: false for a type in general, true through the
// specialization below.
template <class X>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {};

}  // namespace detail

// Primary template: registered records (a nested map of fields).
template <class M, class Enable = void>
struct Codec {
    // Any type without a specialization of its own lands here, so a missing registration shows up
    // at run time as an error from readRecord, not when compiling.
    static std::string name(const Registry& r) { return detail::typeNameOf(typeid(M), r); }
    static bool read(M& dst, const Node& n, LoadContext& ctx) { return detail::readRecord(&dst, typeid(M), n, ctx); }
    static Value get(const M& v, const Registry& r) { return detail::recordToValue(&v, typeid(M), r); }
    // Ends in an error for every value, because recordFromValue refuses whole records.
    static bool set(M& dst, const Value& v, const Registry& r, std::string& err) {
        return detail::recordFromValue(&dst, typeid(M), v, r, err);
    }
};

// Strict in both directions: a document needs one of the words readBool knows, and a Value must
// hold a real bool. The number 1 isn't converted to true.
template <>
struct Codec<bool> {
    static std::string name(const Registry&) { return "bool"; }
    static bool read(bool& dst, const Node& n, LoadContext& ctx) { return detail::readBool(n, dst, ctx); }
    static Value get(const bool& v, const Registry&) { return Value(v); }
    static bool set(bool& dst, const Value& v, const Registry&, std::string& err) {
        if (!std::holds_alternative<bool>(v.data)) {
            err = "expected true or false";
            return false;
        }
        dst = std::get<bool>(v.data);
        return true;
    }
};

// Serves integers of every width, signed or not. Both directions go through a 64-bit integer, then
// fits() decides whether the member can hold it. The member changes only after that, so a failure
// keeps its old value.
template <class M>
struct Codec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static std::string name(const Registry&) { return "int"; }
    // Three cases. An unsigned 64-bit member takes any x that isn't negative; a signed one takes
    // them all; narrower types compare with their own limits, so for an 8-bit unsigned member 255
    // passes and 256 doesn't. The first two are split off because the largest unsigned 64-bit
    // value can't be converted to int64_t without changing.
    static bool fits(std::int64_t x) {
        if constexpr (sizeof(M) >= sizeof(std::int64_t) && std::is_unsigned_v<M>) return x >= 0;
        else if constexpr (sizeof(M) >= sizeof(std::int64_t)) return true;
        else return x >= std::int64_t(std::numeric_limits<M>::min()) && x <= std::int64_t(std::numeric_limits<M>::max());
    }
    static bool read(M& dst, const Node& n, LoadContext& ctx) {
        std::int64_t x = 0;
        if (!detail::readInteger(n, x, ctx)) return false;
        // Without this test the cast below would wrap: 300 would be stored as 44 in an 8-bit
        // unsigned member.
        if (!fits(x)) {
            ctx.error(n, "number out of range");
            return false;
        }
        dst = static_cast<M>(x);
        return true;
    }
    static Value get(const M& v, const Registry&) { return Value(static_cast<std::int64_t>(v)); }
    static bool set(M& dst, const Value& v, const Registry&, std::string& err) {
        std::int64_t x = 0;
        if (!detail::setInteger(v, x, err)) return false;
        if (!fits(x)) {
            err = "number out of range";
            return false;
        }
        dst = static_cast<M>(x);
        return true;
    }
};

// Float and double members share the checks of readNumber and setNumber, including float's range,
// so the cast to float can lose precision but can't overflow. A whole number is accepted too.
template <class M>
struct Codec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static std::string name(const Registry&) { return std::is_same_v<M, float> ? "float" : "double"; }
    static bool read(M& dst, const Node& n, LoadContext& ctx) {
        double x = 0;
        if (!detail::readNumber(n, x, ctx)) return false;
        dst = static_cast<M>(x);
        return true;
    }
    static Value get(const M& v, const Registry&) { return Value(static_cast<double>(v)); }
    static bool set(M& dst, const Value& v, const Registry&, std::string& err) {
        double x = 0;
        if (!detail::setNumber(v, x, err)) return false;
        dst = static_cast<M>(x);
        return true;
    }
};

// Reading is lenient and setting is strict: a document may give null (empty text) or a bare number
// (kept as written), while a Value has to hold text, and null is refused.
template <>
struct Codec<std::string> {
    static std::string name(const Registry&) { return "string"; }
    static bool read(std::string& dst, const Node& n, LoadContext& ctx) { return detail::readText(n, dst, ctx); }
    static Value get(const std::string& v, const Registry&) { return Value(v); }
    static bool set(std::string& dst, const Value& v, const Registry&, std::string& err) {
        if (!std::holds_alternative<std::string>(v.data)) {
            err = "expected text";
            return false;
        }
        dst = std::get<std::string>(v.data);
        return true;
    }
};

// Shared by the three glm vectors. The floats go to a local array first, because readFloats and
// setFloats may stop halfway, and then the member would be a mix of old and new components.
template <int N, class V>
struct VecCodec {
    static std::string name(const Registry&) { return "vec" + std::to_string(N); }
    static bool read(V& dst, const Node& n, LoadContext& ctx) {
        float f[N];
        // Every vec4 is treated as a possible colour, whatever it is used for, so three numbers
        // are accepted and the fourth becomes 1. A vec2 or vec3 needs its exact count.
        if (!detail::readFloats(n, f, N, N == 4, ctx)) return false;
        for (int i = 0; i < N; ++i) dst[i] = f[i];
        return true;
    }
    static Value get(const V& v, const Registry&) { return Value(v); }
    static bool set(V& dst, const Value& v, const Registry&, std::string& err) {
        float f[N];
        if (!detail::setFloats(v, f, N, err)) return false;
        for (int i = 0; i < N; ++i) dst[i] = f[i];
        return true;
    }
};
// Deriving from VecCodec brings in its static functions, so the specializations need no body of
// their own.
template <>
struct Codec<glm::vec2> : VecCodec<2, glm::vec2> {};
template <>
struct Codec<glm::vec3> : VecCodec<3, glm::vec3> {};
template <>
struct Codec<glm::vec4> : VecCodec<4, glm::vec4> {};

// Converts between the enumeration and int, and leaves names and validity to the helpers. The
// member is assigned only after a successful lookup.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string name(const Registry& r) { return detail::typeNameOf(typeid(E), r); }
    static bool read(E& dst, const Node& n, LoadContext& ctx) {
        int x = 0;
        if (!detail::readEnum(typeid(E), n, x, ctx)) return false;
        dst = static_cast<E>(x);
        return true;
    }
    static Value get(const E& v, const Registry& r) { return detail::enumToValue(typeid(E), static_cast<int>(v), r); }
    static bool set(E& dst, const Value& v, const Registry& r, std::string& err) {
        int x = 0;
        if (!detail::enumFromValue(typeid(E), v, x, r, err)) return false;
        dst = static_cast<E>(x);
        return true;
    }
};

template <>
struct Codec<LayerMask> {
    static std::string name(const Registry&) { return "LayerMask"; }
    static bool read(LayerMask& dst, const Node& n, LoadContext& ctx) { return detail::readLayerMask(n, dst, ctx); }
    // Widening to 64 bits before building the Value keeps the number positive: a full mask gives
    // 4294967295 and not -1. set accepts either.
    static Value get(const LayerMask& v, const Registry&) { return Value(static_cast<std::int64_t>(v.bits)); }
    static bool set(LayerMask& dst, const Value& v, const Registry&, std::string& err) {
        return detail::layerMaskFromValue(v, dst, err);
    }
};

// A reference to an object as a whole. Reading defers the lookup, since the object may appear
// later in the file; setting looks it up at once and needs it to exist.
template <>
struct Codec<Ref<SceneObject>> {
    static std::string name(const Registry&) { return "ref<SceneObject>"; }
    static bool read(Ref<SceneObject>& dst, const Node& n, LoadContext& ctx) {
        // Cleared first, so an empty node or a path that can't be resolved leaves the reference
        // unset and not pointing at its old object.
        dst.reset();
        // The callback writes through this pointer after read has returned. That is why the vector
        // codec sizes its storage before reading elements.
        Ref<SceneObject>* p = &dst;
        return detail::readReference(n, ctx, [p](SceneObject& o, const std::string& comp) -> std::string {
            if (!comp.empty()) return "an object reference names no component ('#" + comp + "')";
            *p = Ref<SceneObject>(&o);
            return {};
        });
    }
    static Value get(const Ref<SceneObject>& v, const Registry&) { return v ? Value(v) : Value(); }
    static bool set(Ref<SceneObject>& dst, const Value& v, const Registry&, std::string& err) {
        if (v.isNull()) {
            dst.reset();
            return true;
        }
        // The lookup comes before any change to dst, so an unknown path keeps the old reference.
        SceneObject* o = detail::objectFromValue(v);
        if (!o) {
            err = "no such object";
            return false;
        }
        dst = Ref<SceneObject>(o);
        return true;
    }
};

// A reference to a component, written as the path of its object. Because the test is a
// dynamic_cast, a component derived from T counts as a T too.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string name(const Registry& r) { return "ref<" + detail::typeNameOf(typeid(T), r) + ">"; }
    // A static function and not a lambda, so read and set can both hand it to pickComponent, which
    // knows nothing of T.
    static bool isT(Component& c) { return dynamic_cast<T*>(&c) != nullptr; }
    static bool read(Ref<T>& dst, const Node& n, LoadContext& ctx) {
        dst.reset();
        Ref<T>* p = &dst;
        const Registry* r = &ctx.registry();
        return detail::readReference(n, ctx, [p, r](SceneObject& o, const std::string& comp) -> std::string {
            std::string err;
            // comp is empty for a plain path, which picks the first T on the object; after a '#'
            // it names the component type to take.
            Component* c = detail::pickComponent(o, comp, *r, &isT, detail::typeNameOf(typeid(T), *r), err);
            if (!c) return err;
            *p = Ref<T>(dynamic_cast<T*>(c));
            return {};
        });
    }
    // Gives the owning object, not the component. Setting that Value again picks the object's
    // first T, which matters when an object has several.
    static Value get(const Ref<T>& v, const Registry&) {
        return v ? Value(Ref<SceneObject>(&v.get()->object())) : Value();
    }
    static bool set(Ref<T>& dst, const Value& v, const Registry& r, std::string& err) {
        if (v.isNull()) {
            dst.reset();
            return true;
        }
        SceneObject* o = detail::objectFromValue(v);
        if (!o) {
            err = "no such object";
            return false;
        }
        // The empty name means that a Value can't ask for a particular component type, unlike a
        // path with '#' in a document.
        Component* c = detail::pickComponent(*o, "", r, &isT, detail::typeNameOf(typeid(T), r), err);
        if (!c) return false;
        dst = Ref<T>(dynamic_cast<T*>(c));
        return true;
    }
};

// A template can be read by name from a document, because the LoadContext does the lookup. A Value
// has no such context, so set can only clear the pointer.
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

// P is the member's pointer type and T the asset type without const. The helpers work on pointers
// to const void, so one implementation serves every asset type, and only the casts here depend on
// T.
template <class P, class T>
struct AssetCodec {
    static std::string name(const Registry& r) { return "asset<" + detail::typeNameOf(typeid(T), r) + ">"; }
    static bool read(P& dst, const Node& n, LoadContext& ctx) {
        std::shared_ptr<const void> a;
        if (!detail::readAsset(n, typeid(T), a, ctx)) return false;
        // Casting back from void is valid because the asset was requested with typeid(T). The
        // const is removed for members of type shared_ptr<T>; for shared_ptr<const T> it returns
        // on assignment. A null result stays null, so an empty node clears the member.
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
// ObjectTemplate is kept out because templates are looked up by name and not loaded from a content
// path.
template <class T>
struct Codec<std::shared_ptr<const T>, std::enable_if_t<!std::is_same_v<T, ObjectTemplate>>>
    : AssetCodec<std::shared_ptr<const T>, std::remove_const_t<T>> {};
// The condition keeps the two specializations apart: without it a shared_ptr<const T> would match
// both.
template <class T>
struct Codec<std::shared_ptr<T>, std::enable_if_t<!std::is_const_v<T>>> : AssetCodec<std::shared_ptr<T>, T> {};

// Reading works on dst itself and carries on past bad elements to report them all. Setting builds
// a new vector and stops at the first error, leaving dst unchanged.
template <class X>
struct Codec<std::vector<X>> {
    static std::string name(const Registry& r) { return "list<" + Codec<X>::name(r) + ">"; }
    static bool read(std::vector<X>& dst, const Node& n, LoadContext& ctx) {
        dst.clear();
        if (n.isNull()) return true;
        if (!detail::expectList(n, ctx)) return false;
        bool ok = true;
        // std::vector<bool> packs its elements into bits, so there is no bool to bind a reference
        // to. Each one is read into a local and appended; flags have no late references, so
        // growing the vector does no harm.
        if constexpr (std::is_same_v<X, bool>) {
            for (std::size_t i = 0; i < n.items.size(); ++i) {
                bool b = false;
                detail::enterItem(ctx, i);
                // The element is read before ok is looked at, so an earlier failure doesn't skip
                // it. Swapping the two sides of && would hide later errors.
                ok = Codec<bool>::read(b, n.items[i], ctx) && ok;
                detail::leaveItem(ctx);
                dst.push_back(b);
            }
        } else {
            dst.resize(n.items.size());  // in place: references resolved later write into these elements
            for (std::size_t i = 0; i < n.items.size(); ++i) {
                detail::enterItem(ctx, i);
                ok = Codec<X>::read(dst[i], n.items[i], ctx) && ok;
                detail::leaveItem(ctx);
            }
        }
        return ok;
    }
    static Value get(const std::vector<X>& v, const Registry& r) {
        Value::List out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if constexpr (std::is_same_v<X, bool>) {
                const bool b = v[i];
                out.push_back(Codec<bool>::get(b, r));
            } else {
                out.push_back(Codec<X>::get(v[i], r));
            }
        }
        return Value(std::move(out));
    }
    static bool set(std::vector<X>& dst, const Value& v, const Registry& r, std::string& err) {
        if (v.isNull()) {
            dst.clear();
            return true;
        }
        auto* list = std::get_if<Value::List>(&v.data);
        if (!list) {
            err = "expected a list";
            return false;
        }
        std::vector<X> out(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            // Each element starts from a default value, not from the old one at that index. The
            // local also gives vector<bool> a real bool to write to.
            X x{};
            if (!Codec<X>::set(x, (*list)[i], r, err)) return false;
            out[i] = std::move(x);
        }
        dst = std::move(out);
        return true;
    }
};

// The length is part of the type, so a list with another number of items is refused before any
// element is touched. Null is an error too, since there is no empty state, whereas a vector would
// just be cleared.
template <class X, std::size_t N>
struct Codec<std::array<X, N>> {
    static std::string name(const Registry& r) { return "array<" + Codec<X>::name(r) + "," + std::to_string(N) + ">"; }
    static bool read(std::array<X, N>& dst, const Node& n, LoadContext& ctx) {
        if (!detail::expectList(n, ctx)) return false;
        if (n.items.size() != N) {
            ctx.error(n, "expected a list of " + std::to_string(N) + " items, got " + std::to_string(n.items.size()));
            return false;
        }
        bool ok = true;
        for (std::size_t i = 0; i < N; ++i) {
            detail::enterItem(ctx, i);
            // Elements are read in place, where late references can find them. After an error the
            // good elements are already stored.
            ok = Codec<X>::read(dst[i], n.items[i], ctx) && ok;
            detail::leaveItem(ctx);
        }
        return ok;
    }
    static Value get(const std::array<X, N>& v, const Registry& r) {
        Value::List out;
        for (auto& x : v) out.push_back(Codec<X>::get(x, r));
        return Value(std::move(out));
    }
    static bool set(std::array<X, N>& dst, const Value& v, const Registry& r, std::string& err) {
        auto* list = std::get_if<Value::List>(&v.data);
        if (!list || list->size() != N) {
            err = "expected a list of " + std::to_string(N) + " items";
            return false;
        }
        // Works on a copy and moves it back only when every element was set, so a failure at item
        // 3 doesn't leave items 0 to 2 changed.
        std::array<X, N> out = dst;
        for (std::size_t i = 0; i < N; ++i)
            if (!Codec<X>::set(out[i], (*list)[i], r, err)) return false;
        dst = std::move(out);
        return true;
    }
};

// Wiring an action needs late reference resolving, which only reading from a document offers, so
// set refuses. get gives the actions as text for display.
template <>
struct Codec<ActionList> {
    static std::string name(const Registry&) { return "actions"; }
    static bool read(ActionList& dst, const Node& n, LoadContext& ctx) { return detail::readActionList(n, dst, ctx); }
    static Value get(const ActionList& v, const Registry&) { return detail::actionListToValue(v); }
    static bool set(ActionList&, const Value&, const Registry&, std::string& err) {
        err = "action lists are wired in scene files";
        return false;
    }
};

// Reading a null node gives an empty curve. Setting accepts what get returns, tangents included.
template <>
struct Codec<math::AnimationCurve> {
    static std::string name(const Registry&) { return "curve"; }
    static bool read(math::AnimationCurve& dst, const Node& n, LoadContext& ctx) { return detail::readCurve(n, dst, ctx); }
    static Value get(const math::AnimationCurve& v, const Registry&) { return detail::curveToValue(v); }
    static bool set(math::AnimationCurve& dst, const Value& v, const Registry&, std::string& err) {
        return detail::curveFromValue(v, dst, err);
    }
};

// Reads and sets through a copy of the current value and then calls setValue once, so a failed
// read or set doesn't touch the observable.
template <class X>
struct Codec<Observable<X>> {
    static std::string name(const Registry& r) { return "observable<" + Codec<X>::name(r) + ">"; }
    static bool read(Observable<X>& dst, const Node& n, LoadContext& ctx) {
        // Starting from the current value lets a record keep the fields the file leaves out. The
        // copy is gone when read returns, so X must not be a type that is completed later by a
        // callback, such as a Ref; that case has its own specialization below.
        X x = dst.value();
        if (!Codec<X>::read(x, n, ctx)) return false;
        dst.setValue(x);
        return true;
    }
    static Value get(const Observable<X>& v, const Registry& r) { return Codec<X>::get(v.value(), r); }
    static bool set(Observable<X>& dst, const Value& v, const Registry& r, std::string& err) {
        X x = dst.value();
        if (!Codec<X>::set(x, v, r, err)) return false;
        dst.setValue(x);
        return true;
    }
};

// An observable reference is for reading only (register it FieldFlags::ReadOnly):
// what it points at is the owner's running state, which neither a scene file nor a
// scenario sets.
template <class X>
struct Codec<Observable<Ref<X>>> {
    static std::string name(const Registry& r) { return "observable<" + Codec<Ref<X>>::name(r) + ">"; }
    // Reports the error on any node, even a null one, so a file can't mention the field at all.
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

// The FieldType of a member type.
template <class M>
const FieldType& fieldTypeOf() {
    // One FieldType exists per member type, built on the first call and kept to the end of the
    // program, so its address can be stored. The four lambdas capture nothing and turn the void
    // pointers back into M; the caller must pass the address of a real M.
    static const FieldType type{
        [](const Registry& r) { return Codec<M>::name(r); },
        [](void* dst, const Node& n, LoadContext& ctx) { return Codec<M>::read(*static_cast<M*>(dst), n, ctx); },
        [](const void* src, const Registry& r) { return Codec<M>::get(*static_cast<const M*>(src), r); },
        [](void* dst, const Value& v, const Registry& r, std::string& err) {
            return Codec<M>::set(*static_cast<M*>(dst), v, r, err);
        },
    };
    return type;
}

namespace detail {

// Works out at compile time which kind of argument an operation takes, from its parameter type.
// readArgument later uses the kind to choose a reader.
template <class A>
constexpr ArgKind argKindOf() {
    // bool has to be tested first, because std::is_integral is true for it as well and it would
    // end up as Int. An enumeration counts as Int, so its argument is written as a number and not
    // by name.
    if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<A>) return ArgKind::Float;
    else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<A, SceneObject*>) return ArgKind::Object;
    else static_assert(sizeof(A) == 0, "operations take no argument or one int, float, bool, string or SceneObject*");
}

// Turns the stored argument back into the parameter's type. The branches must stay in step with
// argKindOf, since that decided what was put in the Value. The last one is for SceneObject* and
// may give null, so an operation has to expect that.
template <class A>
A argFrom(const Value& v) {
    if constexpr (std::is_same_v<A, bool>) return v.asBool();
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return static_cast<A>(v.asInt());
    else if constexpr (std::is_floating_point_v<A>) return static_cast<A>(v.asDouble());
    else if constexpr (std::is_same_v<A, std::string>) return v.asString();
    else return v.asObject();
}

}  // namespace detail

}  // namespace nh::content
