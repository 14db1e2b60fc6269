#pragma once
// Field codecs: how a member type is read from a scene file, read back as a Value
// and set from one (FieldType). Codec<M> is declared here, with the codecs of the
// containers, which take the codec of their element:
//   std::vector<X>, std::array<X, N>  lists of any member type
//   nh::Observable<X>                 like X; a scenario reads its current value
// The other codecs are in one header per family; a *Types.cpp includes those of
// the members it registers (a member whose family is not included does not compile):
//   ScalarCodecs.h      numbers, flags, text, vectors and colours, enums, layer masks
//   ReferenceCodecs.h   object and component references, templates, assets
//   ActionListCodecs.h  action lists
//   CurveCodecs.h       animation curves
//   RecordCodecs.h      registered records
#include "engine/core/Value.h"
#include "engine/reactive/Observable.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/Node.h"

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace nh::content {

class Registry;

template <class M, class Enable = void>
struct Codec;

namespace detail {

// The registered name of a type, for codec names and errors (ScalarCodecs.cpp).
std::string typeNameOf(std::type_index type, const Registry& r);

// List items: an error unless the node is a list; each item's place in errors.
bool expectList(const Node& n, LoadContext& ctx);
void enterItem(LoadContext& ctx, std::size_t index);
void leaveItem(LoadContext& ctx);

}  // namespace detail

template <class X>
struct Codec<std::vector<X>> {
    static std::string name(const Registry& r) { return "list<" + Codec<X>::name(r) + ">"; }
    static bool read(std::vector<X>& dst, const Node& n, LoadContext& ctx) {
        dst.clear();
        if (n.isNull()) return true;
        if (!detail::expectList(n, ctx)) return false;
        bool ok = true;
        if constexpr (std::is_same_v<X, bool>) {
            for (std::size_t i = 0; i < n.items.size(); ++i) {
                X b = false;  // std::vector<bool> has no element to read into
                detail::enterItem(ctx, i);
                ok = Codec<X>::read(b, n.items[i], ctx) && ok;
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
                const X b = v[i];
                out.push_back(Codec<X>::get(b, r));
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
            X x{};
            if (!Codec<X>::set(x, (*list)[i], r, err)) return false;
            out[i] = std::move(x);
        }
        dst = std::move(out);
        return true;
    }
};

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
        std::array<X, N> out = dst;
        for (std::size_t i = 0; i < N; ++i)
            if (!Codec<X>::set(out[i], (*list)[i], r, err)) return false;
        dst = std::move(out);
        return true;
    }
};

template <class X>
struct Codec<Observable<X>> {
    static std::string name(const Registry& r) { return "observable<" + Codec<X>::name(r) + ">"; }
    static bool read(Observable<X>& dst, const Node& n, LoadContext& ctx) {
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

// The FieldType of a member type.
template <class M>
const FieldType& fieldTypeOf() {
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

}  // namespace nh::content
