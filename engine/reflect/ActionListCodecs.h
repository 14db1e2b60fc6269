#pragma once
// The codec of action lists (ActionListCodecs.cpp):
//   nh::ActionList                    a list of "Path#Type.Operation" or {target, component, method, arg}
#include "engine/core/ActionList.h"
#include "engine/reflect/Codec.h"

#include <string>

namespace nh::content {

namespace detail {

bool readActionList(const Node& n, ActionList& out, LoadContext& ctx);
Value actionListToValue(const ActionList& list);

}  // namespace detail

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

}  // namespace nh::content
