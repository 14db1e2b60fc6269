#pragma once
// The codec of registered records, a nested map of the record's fields
// (RecordCodecs.cpp). It is Codec's primary template: any member type that no
// other codec takes is read as a record.
#include "engine/reflect/Codec.h"

#include <glm/fwd.hpp>

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

namespace nh {
struct LayerMask;
class ActionList;
template <typename T>
class Ref;
namespace math {
class AnimationCurve;
}
}  // namespace nh

namespace nh::content {

namespace detail {

bool readRecord(void* dst, std::type_index type, const Node& n, LoadContext& ctx);
Value recordToValue(const void* src, std::type_index type, const Registry& r);
bool recordFromValue(void* dst, std::type_index type, const Value& v, const Registry& r, std::string& err);

// Member types another family reads: taken for a record, one of them means that
// family's header is missing where the member is registered.
template <class M>
struct HasFamilyCodec : std::bool_constant<!std::is_class_v<M>> {};
template <>
struct HasFamilyCodec<std::string> : std::true_type {};
template <glm::length_t L, class T, glm::qualifier Q>
struct HasFamilyCodec<glm::vec<L, T, Q>> : std::true_type {};
template <>
struct HasFamilyCodec<LayerMask> : std::true_type {};
template <class X>
struct HasFamilyCodec<Ref<X>> : std::true_type {};
template <class X>
struct HasFamilyCodec<std::shared_ptr<X>> : std::true_type {};
template <>
struct HasFamilyCodec<ActionList> : std::true_type {};
template <>
struct HasFamilyCodec<math::AnimationCurve> : std::true_type {};

}  // namespace detail

// Primary template: registered records (a nested map of fields).
template <class M, class Enable>
struct Codec {
    static_assert(!detail::HasFamilyCodec<M>::value,
                  "this member type's codec is in a family header the file does not include (see Codec.h)");
    static std::string name(const Registry& r) { return detail::typeNameOf(typeid(M), r); }
    static bool read(M& dst, const Node& n, LoadContext& ctx) { return detail::readRecord(&dst, typeid(M), n, ctx); }
    static Value get(const M& v, const Registry& r) { return detail::recordToValue(&v, typeid(M), r); }
    static bool set(M& dst, const Value& v, const Registry& r, std::string& err) {
        return detail::recordFromValue(&dst, typeid(M), v, r, err);
    }
};

}  // namespace nh::content
