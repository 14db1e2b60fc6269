/*
 * Carries an asset's parameter value into the task field declared for it. applyParam turns the
 * entry's runtime type into a template argument, applyTyped restores the field's real pointer type
 * and handles lists, and applyItem stores a literal or binds a variable. An error text is passed
 * back up unchanged, and an empty one means success.
 */
#include "engine/bt/Params.h"

#include "engine/bt/Params_internal.h"

#include <fmt/format.h>

namespace nh::bt::detail {

namespace {

template <typename T>
std::string applyItem(Param<T>& field, const ParamItem& item, Blackboard* board, const Params::Entry& entry,
                      const std::string& taskType) {
    if (item.variable.empty()) {
        // std::get throws unless the literal holds exactly T, so an int for a float field must be
        // converted before this point.
        field.assignLiteral(std::get<T>(item.literal));
        return {};
    }
    int slot = -1;
    if (board) {
        slot = board->declare(item.variable, varTypeOf<T>());
        if (slot < 0)
            return fmt::format("'${}' is bound by parameter '{}' of {} as {}, but the blackboard holds it as {}",
                               item.variable, entry.name, taskType, typeName(varTypeOf<T>()),
                               typeName(*board->typeOf(item.variable)));
    }
    // Without a board the variable name is still recorded, so isBound() reports true during an
    // asset check.
    field.bindTo(item.variable, slot >= 0 ? board : nullptr, slot);
    return {};
}

template <typename T>
std::string applyTyped(const Params::Entry& entry, const ParamValue& value, Blackboard* board,
                       const std::string& taskType) {
    if (entry.list) {
        // The cast holds because Params derives both type and list from the field it is given.
        auto& list = *static_cast<std::vector<Param<T>>*>(entry.field);
        // Clearing first drops any default elements, so every resized slot starts out unset.
        list.clear();
        list.resize(value.items.size());
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            std::string err = applyItem(list[i], value.items[i], board, entry, taskType);
            if (!err.empty()) return err;
        }
        return {};
    }
    // No items leaves the field's default in place and isSet() false.
    if (value.items.empty()) return {};
    return applyItem(*static_cast<Param<T>*>(entry.field), value.items.front(), board, entry, taskType);
}

}  // namespace

std::string applyParam(const Params::Entry& entry, const ParamValue& value, Blackboard* board,
                       const std::string& taskType) {
    switch (entry.type) {
        case VarType::Object: return applyTyped<ObjectRef>(entry, value, board, taskType);
        case VarType::Float: return applyTyped<float>(entry, value, board, taskType);
        case VarType::Bool: return applyTyped<bool>(entry, value, board, taskType);
        case VarType::Vector3: return applyTyped<glm::vec3>(entry, value, board, taskType);
        case VarType::Int: return applyTyped<int>(entry, value, board, taskType);
        case VarType::String: return applyTyped<std::string>(entry, value, board, taskType);
    }
    return {};
}

}  // namespace nh::bt::detail
