#pragma once
// A behaviour tree as content: parsed and checked once from YAML, shared by every
// TreeInstance that runs it. The format is described in docs/behaviour-trees.md.
//
// Loading never throws: errors come back together, each with its place, and no
// asset is made when there is any.
#include "engine/bt/BlackboardValue.h"
#include "engine/bt/TaskRegistry.h"
#include "engine/bt/TreeError.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nh::bt {

class TreeAsset;
using TreeAssetPtr = std::shared_ptr<const TreeAsset>;

struct TreeLimits {
    int maxDepth = 64;                 // nesting of tree nodes
    int maxNodes = 10000;              // YAML nodes walked, aliases counted each time they are used
    std::size_t maxBytes = 1u << 20;   // size of the text
};

struct TreeLoadResult {
    std::shared_ptr<const TreeAsset> asset;  // null when there are errors
    std::vector<TreeError> errors;

    bool ok() const { return asset != nullptr; }
    std::string message() const;  // every error's text, one per line
};

// One parameter as the asset gives it: literal values, or bindings to variables.
struct ParamItem {
    Value literal;
    std::string variable;  // non-empty: bound to this blackboard variable
};
struct ParamValue {
    std::string name;
    std::vector<ParamItem> items;  // one item unless the parameter is a list
    int line = 0, column = 0;
};

struct TreeNodeDesc {
    std::string type;
    std::string name;
    TaskKind kind = TaskKind::Leaf;
    TaskRegistry::Factory make;
    std::vector<ParamValue> params;
    std::vector<TreeNodeDesc> children;
    int line = 0, column = 0;
};

// A variable the asset declares, with its initial value for blackboards that lack it.
struct VariableDecl {
    std::string name;
    Value initial;
    int line = 0, column = 0;
};

class TreeAsset {
public:
    static TreeLoadResult parse(std::string_view yaml, std::string source = "<string>",
                                const TaskRegistry& registry = TaskRegistry::global(), const TreeLimits& limits = {});
    static TreeLoadResult load(const std::filesystem::path& file, const TaskRegistry& registry = TaskRegistry::global(),
                               const TreeLimits& limits = {});

    const std::string& name() const { return name_; }      // the asset's `name`, or its source
    const std::string& source() const { return source_; }
    bool repeats() const { return repeat_; }                // the root starts again after it ends
    const TreeNodeDesc& root() const { return root_; }
    const std::vector<VariableDecl>& variables() const { return variables_; }
    // The type of a variable the asset declares or binds a field to.
    std::optional<VarType> variableType(std::string_view name) const;
    int taskCount() const { return taskCount_; }

private:
    friend class TreeLoader;

    std::string name_;
    std::string source_;
    bool repeat_ = true;
    TreeNodeDesc root_;
    std::vector<VariableDecl> variables_;
    std::map<std::string, VarType, std::less<>> variableTypes_;
    int taskCount_ = 0;
};

}  // namespace nh::bt
