// Reading a tree asset from YAML.
//
// The text is parsed as one document (YAML::Load; never LoadAll, which can loop on
// some inputs). The walk then counts every node it visits, an alias once per use,
// so that a short text whose aliases expand to millions of nodes stops at the
// limit instead of exhausting memory; tree nesting is limited the same way, which
// also ends the walk of an anchor that refers to itself.
//
// Every error is collected with its place (yaml-cpp marks are 0-based; errors are
// 1-based) and the walk goes on where it can, so that one load reports them all.
// Each task's parameters are checked against the fields its type declares by
// building one throw-away instance of the task.
#include "engine/bt/TreeAsset.h"

#include "engine/bt/Params.h"
#include "engine/bt/Params_internal.h"
#include "engine/bt/Validation.h"

#include <fmt/format.h>
#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <optional>

namespace nh::bt {

namespace {

bool isIdentifier(std::string_view s) {
    if (s.empty()) return false;
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!alpha(s[0])) return false;
    return std::all_of(s.begin(), s.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

int editDistance(std::string_view a, std::string_view b) {
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diag = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            int up = row[j];
            int cost = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                               std::tolower(static_cast<unsigned char>(b[j - 1]))
                           ? 0
                           : 1;
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + cost});
            diag = up;
        }
    }
    return row[b.size()];
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

std::string TreeLoadResult::message() const {
    std::string out;
    for (auto& e : errors) out += (out.empty() ? "" : "\n") + e.text();
    return out;
}

class TreeLoader {
public:
    TreeLoader(const TaskRegistry& registry, const TreeLimits& limits, std::string source)
        : registry_(registry), limits_(limits), source_(std::move(source)) {}

    TreeLoadResult run(std::string_view text) {
        TreeLoadResult result;
        if (text.size() > limits_.maxBytes) {
            fail(0, 0, fmt::format("the tree asset is larger than {} bytes", limits_.maxBytes));
        } else {
            auto asset = std::make_shared<TreeAsset>();
            asset->source_ = source_;
            asset->name_ = source_;
            try {
                YAML::Node top = YAML::Load(std::string(text));
                readTop(top, *asset);
            } catch (const YAML::DeepRecursion& e) {
                // yaml-cpp's own message for this is "bad file".
                fail(e.mark, "the text is nested too deeply to read");
            } catch (const YAML::Exception& e) {
                fail(e.mark, e.msg);
            } catch (const std::exception& e) {
                fail(0, 0, fmt::format("cannot read the tree asset: {}", e.what()));
            }
            if (errors_.empty()) result.asset = std::move(asset);
        }
        result.errors = std::move(errors_);
        return result;
    }

    void fail(int line, int column, std::string message) {
        errors_.push_back({source_, line, column, std::move(message)});
    }
    void fail(const YAML::Mark& m, std::string message) {
        // A mark below zero is yaml-cpp's "no place".
        if (m.line < 0) fail(0, 0, std::move(message));
        else fail(m.line + 1, m.column + 1, std::move(message));
    }
    void fail(const YAML::Node& n, std::string message) { fail(n.Mark(), std::move(message)); }

private:
    struct BindingUse {
        VarType type;
        int line, column;
        bool declared;  // by the asset's `variables`
    };

    // Counts a node; false once the walk has gone over the limit.
    bool visit(const YAML::Node& n) {
        if (overLimit_) return false;
        if (++visited_ > limits_.maxNodes) {
            overLimit_ = true;
            fail(n, fmt::format("the tree asset has more than {} nodes (aliases count each time they are used)",
                                limits_.maxNodes));
            return false;
        }
        return true;
    }

    // The pairs of a map, with non-scalar and repeated keys reported and skipped.
    std::vector<std::pair<YAML::Node, YAML::Node>> pairs(const YAML::Node& map) {
        std::vector<std::pair<YAML::Node, YAML::Node>> out;
        std::vector<std::string> seen;
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (!visit(it->first)) break;  // values are counted where they are read
            if (!it->first.IsScalar()) {
                fail(it->first, "a key must be a plain name");
                continue;
            }
            const std::string& key = it->first.Scalar();
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
                fail(it->first, fmt::format("'{}' is given twice", key));
                continue;
            }
            seen.push_back(key);
            out.emplace_back(it->first, it->second);
        }
        return out;
    }

    void readTop(const YAML::Node& top, TreeAsset& asset) {
        if (!visit(top)) return;
        if (top.IsNull()) {
            fail(top, "the tree asset is empty; it needs a 'root'");
            return;
        }
        if (!top.IsMap()) {
            fail(top, "a tree asset is a map with 'root' (and optionally 'name', 'repeat', 'variables')");
            return;
        }
        // std::optional: a default YAML::Node counts as defined, and assigning to a
        // bound node would write into the document.
        std::optional<YAML::Node> root, variables;
        for (auto& [k, v] : pairs(top)) {
            const std::string& key = k.Scalar();
            if (key == "name") {
                if (v.IsScalar()) asset.name_ = v.Scalar();
                else fail(v, "'name' must be text");
            } else if (key == "repeat") {
                bool b = true;
                if (v.IsScalar() && YAML::convert<bool>::decode(v, b)) asset.repeat_ = b;
                else fail(v, "'repeat' must be true or false");
            } else if (key == "variables") {
                variables.emplace(v);
            } else if (key == "root") {
                root.emplace(v);
            } else {
                fail(k, fmt::format("unknown key '{}' (a tree asset has 'name', 'repeat', 'variables', 'root')", key));
            }
        }
        if (overLimit_) return;
        // Declared variables first, so that bindings are checked against their types.
        if (variables) readVariables(*variables, asset);
        if (!root) {
            fail(top, "the tree asset has no 'root'");
            return;
        }
        readNode(*root, 1, asset.root_);
        asset.taskCount_ = tasks_;
        for (auto& [name, use] : bindings_) asset.variableTypes_[name] = use.type;
    }

    void readVariables(const YAML::Node& vars, TreeAsset& asset) {
        if (vars.IsNull()) return;
        if (!vars.IsMap()) {
            fail(vars, "'variables' must map names to types, such as 'targetObject: object'");
            return;
        }
        for (auto& [k, v] : pairs(vars)) {
            const std::string& name = k.Scalar();
            if (!isIdentifier(name)) {
                fail(k, fmt::format("'{}' is not a variable name (letters, digits and _, not starting with a digit)", name));
                continue;
            }
            std::optional<YAML::Node> typeNode, valueNode;
            if (v.IsScalar()) {
                typeNode.emplace(v);
            } else if (v.IsMap()) {
                for (auto& [vk, vv] : pairs(v)) {
                    if (vk.Scalar() == "type") typeNode.emplace(vv);
                    else if (vk.Scalar() == "value") valueNode.emplace(vv);
                    else fail(vk, fmt::format("unknown key '{}' for variable '{}' (it has 'type' and 'value')", vk.Scalar(), name));
                }
            }
            if (!typeNode || !typeNode->IsScalar()) {
                fail(v, fmt::format("variable '{}' needs a type: object, float, bool, vector3, int or string", name));
                continue;
            }
            auto type = typeFromName(typeNode->Scalar());
            if (!type) {
                fail(*typeNode, fmt::format("unknown type '{}' for variable '{}' (object, float, bool, vector3, int, string)",
                                            typeNode->Scalar(), name));
                continue;
            }
            VariableDecl decl{name, defaultValue(*type), k.Mark().line + 1, k.Mark().column + 1};
            if (valueNode) {
                std::string what = fmt::format("the value of variable '{}'", name);
                if (*type == VarType::Object) {
                    fail(*valueNode, fmt::format("variable '{}' is an object: its value comes from the scene", name));
                    continue;
                }
                ParamItem item;
                if (!readItem(*valueNode, *type, what, false, item)) continue;
                decl.initial = item.literal;
            }
            bindings_[name] = {*type, decl.line, decl.column, true};
            asset.variables_.push_back(std::move(decl));
        }
    }

    void readNode(const YAML::Node& n, int depth, TreeNodeDesc& out) {
        if (!visit(n)) return;
        out.line = n.Mark().line + 1;
        out.column = n.Mark().column + 1;
        if (depth > limits_.maxDepth) {
            overLimit_ = true;
            fail(n, fmt::format("the tree is nested deeper than {} levels", limits_.maxDepth));
            return;
        }
        ++tasks_;
        std::optional<YAML::Node> typeNode, childNode, childrenNode;
        std::vector<std::pair<YAML::Node, YAML::Node>> params;
        if (n.IsScalar()) {
            typeNode.emplace(n);
        } else if (n.IsMap()) {
            for (auto& [k, v] : pairs(n)) {
                const std::string& key = k.Scalar();
                if (key == "type") typeNode.emplace(v);
                else if (key == "name") {
                    if (v.IsScalar()) out.name = v.Scalar();
                    else fail(v, "'name' must be text");
                } else if (key == "child") childNode.emplace(v);
                else if (key == "children") childrenNode.emplace(v);
                else params.emplace_back(k, v);
            }
        } else {
            fail(n, "a tree node is a task name or a map with a 'type'");
            return;
        }
        if (overLimit_) return;

        const TaskRegistry::Entry* entry = nullptr;
        if (!typeNode) {
            fail(n, "this node has no 'type'");
        } else if (!typeNode->IsScalar()) {
            fail(*typeNode, "'type' must be a task name");
        } else {
            out.type = typeNode->Scalar();
            entry = registry_.find(out.type);
            if (!entry) fail(*typeNode, unknownTaskMessage(out.type));
        }

        if (entry) {
            out.kind = entry->kind;
            out.make = entry->make;
            checkChildShape(n, *entry, childNode, childrenNode);
        }
        // Children are read even under an unknown type, to report their errors too.
        if (childNode) {
            out.children.emplace_back();
            readNode(*childNode, depth + 1, out.children.back());
        }
        if (childrenNode && childrenNode->IsSequence()) {
            for (auto it = childrenNode->begin(); it != childrenNode->end() && !overLimit_; ++it) {
                out.children.emplace_back();
                readNode(*it, depth + 1, out.children.back());
            }
        }
        if (entry && !overLimit_) readParams(n, *entry, params, out);
    }

    void checkChildShape(const YAML::Node& n, const TaskRegistry::Entry& entry, const std::optional<YAML::Node>& child,
                         const std::optional<YAML::Node>& children) {
        const std::string& type = entry.name;
        switch (entry.kind) {
            case TaskKind::Leaf:
                if (child || children) fail(child ? *child : *children, fmt::format("{} is a task and takes no children", type));
                break;
            case TaskKind::Decorator:
                if (children) fail(*children, fmt::format("{} is a decorator: it takes one 'child', not 'children'", type));
                else if (!child) fail(n, fmt::format("{} needs a 'child'", type));
                break;
            case TaskKind::Composite:
                if (child) fail(*child, fmt::format("{} is a composite: it takes a list of 'children', not 'child'", type));
                else if (!children) fail(n, fmt::format("{} needs 'children'", type));
                else if (!children->IsSequence()) fail(*children, fmt::format("the 'children' of {} must be a list", type));
                else if (children->size() == 0) fail(*children, fmt::format("{} needs at least one child", type));
                break;
        }
    }

    std::string unknownTaskMessage(const std::string& type) const {
        std::string best;
        int bestDistance = 3;  // suggest only close names
        for (const std::string& name : registry_.names()) {
            int d = editDistance(type, name);
            if (d < bestDistance) {
                bestDistance = d;
                best = name;
            }
        }
        if (best.empty()) return fmt::format("unknown task '{}'", type);
        return fmt::format("unknown task '{}' (did you mean '{}'?)", type, best);
    }

    void readParams(const YAML::Node& n, const TaskRegistry::Entry& entry,
                    const std::vector<std::pair<YAML::Node, YAML::Node>>& given, TreeNodeDesc& out) {
        std::unique_ptr<Task> probe = entry.make();
        Params declared;
        probe->declare(declared);
        const std::size_t errorsBefore = errors_.size();
        std::vector<std::string> names;
        for (auto& e : declared.entries()) names.push_back(e.name);

        for (auto& [k, v] : given) {
            const std::string& name = k.Scalar();
            const Params::Entry* e = declared.find(name);
            if (!e) {
                if (names.empty()) fail(k, fmt::format("unknown parameter '{}': {} has no parameters", name, out.type));
                else fail(k, fmt::format("unknown parameter '{}' for {} (it has {})", name, out.type, joinNames(names)));
                continue;
            }
            ParamValue pv{name, {}, k.Mark().line + 1, k.Mark().column + 1};
            std::string what = fmt::format("parameter '{}' of {}", name, out.type);
            bool good = true;
            if (e->list) {
                if (!v.IsSequence()) {
                    fail(v, fmt::format("{} needs a list, such as [$a, $b]", what));
                    continue;
                }
                for (auto it = v.begin(); it != v.end(); ++it) {
                    ParamItem item;
                    if (overLimit_) return;
                    if (readItem(*it, e->type, what, true, item)) pv.items.push_back(std::move(item));
                    else good = false;
                }
            } else {
                ParamItem item;
                if (readItem(v, e->type, what, true, item)) pv.items.push_back(std::move(item));
                else good = false;
            }
            if (good) out.params.push_back(std::move(pv));
        }
        for (auto& e : declared.entries()) {
            if (!e.required) continue;
            bool found = std::any_of(given.begin(), given.end(), [&](auto& p) { return p.first.Scalar() == e.name; });
            if (!found) fail(n, fmt::format("{} needs parameter '{}'", out.type, e.name));
        }
        if (errors_.size() != errorsBefore) return;

        // The literals are known now: let the task check them.
        for (auto& pv : out.params) detail::applyParam(*declared.find(pv.name), pv, nullptr, out.type);
        struct Check : Validation {
            TreeLoader& loader;
            const TreeNodeDesc& node;
            Check(TreeLoader& l, const TreeNodeDesc& d) : loader(l), node(d) {}
            void error(std::string_view param, std::string message) override {
                for (auto& pv : node.params)
                    if (!param.empty() && pv.name == param) {
                        loader.fail(pv.line, pv.column, fmt::format("parameter '{}' of {} {}", param, node.type, message));
                        return;
                    }
                if (param.empty()) loader.fail(node.line, node.column, std::move(message));
                else loader.fail(node.line, node.column, fmt::format("parameter '{}' of {} {}", param, node.type, message));
            }
        } check(*this, out);
        probe->validate(check);
    }

    // One value of a parameter (or of a variable's initial value).
    bool readItem(const YAML::Node& n, VarType type, const std::string& what, bool allowBinding, ParamItem& out) {
        if (!visit(n)) return false;
        if (n.IsNull()) {
            fail(n, fmt::format("{} has no value", what));
            return false;
        }
        if (n.IsScalar() && !n.Scalar().empty() && n.Scalar()[0] == '$' && n.Scalar().rfind("$$", 0) != 0) {
            std::string var = n.Scalar().substr(1);
            if (!allowBinding) {
                fail(n, fmt::format("{} cannot be bound to a variable", what));
                return false;
            }
            if (!isIdentifier(var)) {
                fail(n, fmt::format("'{}' is not a variable name (letters, digits and _ after the $)", n.Scalar()));
                return false;
            }
            if (!noteBinding(var, type, n.Mark(), what)) return false;
            out.variable = std::move(var);
            return true;
        }
        switch (type) {
            case VarType::Object:
                fail(n, fmt::format("{} takes a shared variable such as '$targetObject'", what));
                return false;
            case VarType::Float: {
                double d = 0;
                if (!n.IsScalar() || !YAML::convert<double>::decode(n, d) || !std::isfinite(d) ||
                    std::abs(d) > std::numeric_limits<float>::max()) {
                    fail(n, fmt::format("{} needs a number, not {}", what, describe(n)));
                    return false;
                }
                out.literal = static_cast<float>(d);
                return true;
            }
            case VarType::Int: {
                int i = 0;
                if (!n.IsScalar() || !YAML::convert<int>::decode(n, i)) {
                    fail(n, fmt::format("{} needs a whole number, not {}", what, describe(n)));
                    return false;
                }
                out.literal = i;
                return true;
            }
            case VarType::Bool: {
                bool b = false;
                if (!n.IsScalar() || !YAML::convert<bool>::decode(n, b)) {
                    fail(n, fmt::format("{} needs true or false, not {}", what, describe(n)));
                    return false;
                }
                out.literal = b;
                return true;
            }
            case VarType::String: {
                if (!n.IsScalar()) {
                    fail(n, fmt::format("{} needs text, not {}", what, describe(n)));
                    return false;
                }
                const std::string& s = n.Scalar();
                out.literal = s.rfind("$$", 0) == 0 ? s.substr(1) : s;  // "$$" writes a literal "$"
                return true;
            }
            case VarType::Vector3: {
                glm::vec3 v(0.f);
                bool good = n.IsSequence() && n.size() == 3;
                for (std::size_t i = 0; good && i < 3; ++i) {
                    double d = 0;
                    YAML::Node c = n[i];
                    if (!visit(c)) return false;
                    good = c.IsScalar() && YAML::convert<double>::decode(c, d) && std::isfinite(d);
                    v[static_cast<int>(i)] = static_cast<float>(d);
                }
                if (!good) {
                    fail(n, fmt::format("{} needs three numbers [x, y, z], not {}", what, describe(n)));
                    return false;
                }
                out.literal = v;
                return true;
            }
        }
        return false;
    }

    bool noteBinding(const std::string& var, VarType type, const YAML::Mark& m, const std::string& what) {
        auto it = bindings_.find(var);
        if (it == bindings_.end()) {
            bindings_[var] = {type, m.line + 1, m.column + 1, false};
            return true;
        }
        if (it->second.type == type) return true;
        const BindingUse& u = it->second;
        if (u.declared)
            fail(m, fmt::format("'${}' is declared as {} at {}:{}, but {} needs {}", var, typeName(u.type), u.line,
                                u.column, what, typeName(type)));
        else
            fail(m, fmt::format("'${}' is used as {} at {}:{}, but {} needs {}", var, typeName(u.type), u.line,
                                u.column, what, typeName(type)));
        return false;
    }

    static std::string describe(const YAML::Node& n) {
        if (n.IsScalar()) return "'" + n.Scalar() + "'";
        if (n.IsSequence()) return "a list";
        if (n.IsMap()) return "a map";
        return "nothing";
    }

    const TaskRegistry& registry_;
    TreeLimits limits_;
    std::string source_;
    std::vector<TreeError> errors_;
    std::map<std::string, BindingUse> bindings_;
    int visited_ = 0;
    int tasks_ = 0;
    bool overLimit_ = false;
};

std::optional<VarType> TreeAsset::variableType(std::string_view name) const {
    auto it = variableTypes_.find(name);
    if (it == variableTypes_.end()) return std::nullopt;
    return it->second;
}

TreeLoadResult TreeAsset::parse(std::string_view yaml, std::string source, const TaskRegistry& registry,
                                const TreeLimits& limits) {
    return TreeLoader(registry, limits, std::move(source)).run(yaml);
}

TreeLoadResult TreeAsset::load(const std::filesystem::path& file, const TaskRegistry& registry,
                               const TreeLimits& limits) {
    auto failed = [&](std::string message) {
        TreeLoadResult r;
        r.errors.push_back({file.string(), 0, 0, std::move(message)});
        return r;
    };
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return failed("cannot read the file: " + ec.message());
    if (size > limits.maxBytes) return failed(fmt::format("the tree asset is larger than {} bytes", limits.maxBytes));
    std::ifstream in(file, std::ios::binary);
    if (!in) return failed("cannot open the file");
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return TreeLoader(registry, limits, file.string()).run(text);
}

}  // namespace nh::bt
