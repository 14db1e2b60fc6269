// Reading a tree asset.
//
// The text is read by DocumentReader, which checks its size, its nesting and its
// number of nodes (an alias counted once per use, so a short text whose aliases
// expand to millions of nodes stops at the limit instead of exhausting memory) and
// gives every node its place. The walk here words those limits for trees, limits
// the nesting of tree nodes, and collects every error with its place, going on
// where it can so that one load reports them all. Each task's parameters are
// checked against the fields its type declares by building one throw-away
// instance of the task.
#include "engine/bt/TreeAsset.h"

#include "engine/bt/Params.h"
#include "engine/bt/Params_internal.h"
#include "engine/bt/Validation.h"
#include "engine/reflect/DocumentReader.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>

namespace nh::bt {

namespace {

// Accepts ASCII letters, digits and `_`, with no digit in front; the empty string is turned away
// before s[0] is read. Explicit ranges keep the answer independent of the locale: `hp_2` passes,
// `2hp` and `hp-2` do not. The rule serves both declared variable names and the name after a `$`.
bool isIdentifier(std::string_view s) {
    if (s.empty()) return false;
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!alpha(s[0])) return false;
    return std::all_of(s.begin(), s.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

// Levenshtein distance ignoring case, kept in one row instead of a full table. On entering pass i,
// row[j] is the cost of turning the first i-1 characters of `a` into the first j of `b`. "Wiat"
// against "Wait" gives 2, since swapped letters count as two substitutions.
int editDistance(std::string_view a, std::string_view b) {
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diag = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is saved before it is overwritten, because it is the diagonal
            // neighbour of the next column. In the minimum, row[j] + 1 is a deletion, row[j - 1] +
            // 1 an insertion and diag + cost a match or substitution.
            int up = row[j];
            // std::tolower is undefined for negative values, which a plain char can hold for bytes
            // outside ASCII, hence the casts.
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

using content::DocumentFault;
using content::MapEntry;
using content::Node;

// A scalar read with the YAML rules the format has always used (so `yes`, `on`
// and `True` are flags, `.inf` a number).
template <class T>
bool decode(const Node& n, T& out) {
    // The scalar test comes first, so a list or map is refused without a conversion. The text is
    // wrapped in a fresh YAML node so that yaml-cpp's own converter judges it; after a false
    // return the callers ignore `out`.
    return n.isScalar() && YAML::convert<T>::decode(YAML::Node(n.scalar), out);
}

// Holds the state of a single load: errors, variable types and the task count pile up during the
// walk. `run` moves the errors out and nothing resets the rest, so `parse` and `load` each make a
// new loader.
class TreeLoader {
public:
    TreeLoader(const TaskRegistry& registry, const TreeLimits& limits, std::string source)
        : registry_(registry), limits_(limits), source_(std::move(source)) {}

    // What DocumentReader is asked to check for a tree.
    static content::DocumentLimits documentLimits(const TreeLimits& limits) {
        // With the default of 64 tree levels, the text may nest 2 * 64 + 2 = 130 deep.
        content::DocumentLimits d;
        d.maxBytes = limits.maxBytes;
        // A negative limit would turn into a huge unsigned number in the cast, so it is raised to
        // 0 first.
        d.maxNodes = static_cast<std::size_t>(std::max(limits.maxNodes, 0));
        // A tree level takes at most two levels of text (a map in a list of
        // children) and a leaf's list parameter two more: text nested deeper than
        // that holds a tree nested too deep.
        d.maxDepth = 2 * limits.maxDepth + 2;
        d.keepRepeatedKeys = true;  // reported by the walk, with the other errors
        return d;
    }

    // Without a document there is just the read error to report; otherwise the tree is walked. The
    // asset is handed over only when the error list is still empty, so a partly filled one never
    // leaves this method.
    TreeLoadResult run(const std::optional<Node>& top, const content::ContentError& readError, DocumentFault fault) {
        TreeLoadResult result;
        if (!top) {
            failRead(readError, fault);
        } else {
            auto asset = std::make_shared<TreeAsset>();
            asset->source_ = source_;
            // The source serves as the name until readTop finds a usable `name` key.
            asset->name_ = source_;
            readTop(*top, *asset);
            if (errors_.empty()) result.asset = std::move(asset);
        }
        result.errors = std::move(errors_);
        return result;
    }

    void fail(int line, int column, std::string message) {
        errors_.push_back({source_, line, column, std::move(message)});
    }
    void fail(const Node& n, std::string message) { fail(n.line, n.column, std::move(message)); }
    // The key's place is carried by its value node. Pointing there marks the misspelt or repeated
    // word itself, not what follows it.
    void failKey(const MapEntry& e, std::string message) {
        fail(e.second.keyLine, e.second.keyColumn, std::move(message));
    }

private:
    // What fixed a variable's type, and where, so that a later use with another type can quote
    // that place.
    struct BindingUse {
        VarType type;
        int line, column;
        bool declared;  // by the asset's `variables`
    };

    void failRead(const content::ContentError& e, DocumentFault fault) {
        switch (fault) {
            case DocumentFault::TooLarge:
                fail(0, 0, fmt::format("the tree asset is larger than {} bytes", limits_.maxBytes));
                return;
            case DocumentFault::TooManyNodes:
                fail(e.line, e.column,
                     fmt::format("the tree asset has more than {} nodes (aliases count each time they are used)",
                                 limits_.maxNodes));
                return;
            case DocumentFault::TooDeep:
                fail(e.line, e.column, fmt::format("the tree is nested deeper than {} levels", limits_.maxDepth));
                return;
            case DocumentFault::TooDeepToParse: fail(e.line, e.column, "the text is nested too deeply to read"); return;
            case DocumentFault::BadKey: fail(e.line, e.column, "a key must be a plain name"); return;
            case DocumentFault::Unreadable:
                // A message that already starts with "cannot" is kept as it is; another, say "disk
                // error", becomes "cannot read the file: disk error".
                fail(0, 0, e.message.rfind("cannot", 0) == 0 ? e.message : "cannot read the file: " + e.message);
                return;
            case DocumentFault::NotYaml:
            case DocumentFault::RepeatedKey:
            case DocumentFault::None: break;
        }
        fail(e.line, e.column, std::string(content::DocumentReader::parserReason(e)));
    }

    // The entries of a map, with repeated keys reported and skipped.
    std::vector<const MapEntry*> entries(const Node& map) {
        // The first entry for a key wins, and each later one is reported at its own key. The
        // pointers lead into `map`, so the result must not outlive that node.
        std::vector<const MapEntry*> out;
        for (const MapEntry& e : map.map) {
            if (std::any_of(out.begin(), out.end(), [&](const MapEntry* o) { return o->first == e.first; })) {
                failKey(e, fmt::format("'{}' is given twice", e.first));
                continue;
            }
            out.push_back(&e);
        }
        return out;
    }

    void readTop(const Node& top, TreeAsset& asset) {
        if (top.isNull()) {
            fail(top, "the tree asset is empty; it needs a 'root'");
            return;
        }
        if (!top.isMap()) {
            fail(top, "a tree asset is a map with 'root' (and optionally 'name', 'repeat', 'variables')");
            return;
        }
        // Both nodes are only remembered in the loop, since the keys may come in any order while
        // the variables have to be read before the root.
        const Node* root = nullptr;
        const Node* variables = nullptr;
        for (const MapEntry* e : entries(top)) {
            const std::string& key = e->first;
            const Node& v = e->second;
            if (key == "name") {
                if (v.isScalar()) asset.name_ = v.scalar;
                else fail(v, "'name' must be text");
            } else if (key == "repeat") {
                bool b = true;
                if (decode(v, b)) asset.repeat_ = b;
                else fail(v, "'repeat' must be true or false");
            } else if (key == "variables") {
                variables = &v;
            } else if (key == "root") {
                root = &v;
            } else {
                failKey(*e, fmt::format("unknown key '{}' (a tree asset has 'name', 'repeat', 'variables', 'root')", key));
            }
        }
        // Declared variables first, so that bindings are checked against their types.
        if (variables) readVariables(*variables, asset);
        // Tested after the variables are read, so that their errors are reported even when the
        // root is missing.
        if (!root) {
            fail(top, "the tree asset has no 'root'");
            return;
        }
        // The root counts as depth 1, so a maxDepth of 64 allows exactly 64 levels of nodes.
        readNode(*root, 1, asset.root_);
        asset.taskCount_ = tasks_;
        // By now `bindings_` holds the declared variables and also those that merely appear as
        // `$name` in a parameter, so the asset can give the type of both.
        for (auto& [name, use] : bindings_) asset.variableTypes_[name] = use.type;
    }

    // Each declaration is judged alone: a bad one is reported and skipped, and the next is read. A
    // skipped variable does not reach `bindings_`, so a later `$name` takes its type from its
    // first use. A `variables` key with no value counts as no variables.
    void readVariables(const Node& vars, TreeAsset& asset) {
        if (vars.isNull()) return;
        if (!vars.isMap()) {
            fail(vars, "'variables' must map names to types, such as 'targetObject: object'");
            return;
        }
        for (const MapEntry* e : entries(vars)) {
            const std::string& name = e->first;
            const Node& v = e->second;
            if (!isIdentifier(name)) {
                failKey(*e, fmt::format("'{}' is not a variable name (letters, digits and _, not starting with a digit)", name));
                continue;
            }
            // Two forms are accepted: `speed: float`, where the value itself is the type, and
            // `speed: {type: float, value: 2.5}`.
            const Node* typeNode = nullptr;
            const Node* valueNode = nullptr;
            if (v.isScalar()) {
                typeNode = &v;
            } else if (v.isMap()) {
                for (const MapEntry* ve : entries(v)) {
                    if (ve->first == "type") typeNode = &ve->second;
                    else if (ve->first == "value") valueNode = &ve->second;
                    else failKey(*ve, fmt::format("unknown key '{}' for variable '{}' (it has 'type' and 'value')", ve->first, name));
                }
            }
            // A value that is neither a scalar nor a map, such as a list, leaves typeNode null and
            // ends here too.
            if (!typeNode || !typeNode->isScalar()) {
                fail(v, fmt::format("variable '{}' needs a type: object, float, bool, vector3, int or string", name));
                continue;
            }
            auto type = typeFromName(typeNode->scalar);
            if (!type) {
                fail(*typeNode, fmt::format("unknown type '{}' for variable '{}' (object, float, bool, vector3, int, string)",
                                            typeNode->scalar, name));
                continue;
            }
            // Without a `value` the variable starts from its type's default. The recorded place is
            // that of the variable's name.
            VariableDecl decl{name, defaultValue(*type), v.keyLine, v.keyColumn};
            if (valueNode) {
                std::string what = fmt::format("the value of variable '{}'", name);
                if (*type == VarType::Object) {
                    fail(*valueNode, fmt::format("variable '{}' is an object: its value comes from the scene", name));
                    continue;
                }
                ParamItem item;
                // Bindings are refused here, so `value: $other` is an error and not a link between
                // two variables.
                if (!readItem(*valueNode, *type, what, false, item)) continue;
                decl.initial = item.literal;
            }
            bindings_[name] = {*type, decl.line, decl.column, true};
            asset.variables_.push_back(std::move(decl));
        }
    }

    // Fills `out` from one node and calls itself for the children, going on after most errors to
    // find more. The depth limit is the exception: it sets `overLimit_`, which makes every further
    // call return at once, so the limit is reported once and not once per branch.
    void readNode(const Node& n, int depth, TreeNodeDesc& out) {
        if (overLimit_) return;
        // Errors from a task's own validation fall back on this place when they concern no
        // parameter given in the asset.
        out.line = n.line;
        out.column = n.column;
        if (depth > limits_.maxDepth) {
            overLimit_ = true;
            fail(n, fmt::format("the tree is nested deeper than {} levels", limits_.maxDepth));
            return;
        }
        ++tasks_;
        const Node* typeNode = nullptr;
        const Node* childNode = nullptr;
        const Node* childrenNode = nullptr;
        std::vector<const MapEntry*> params;
        // A bare task name is short for a map with only a `type`. It can carry no children, so
        // checkChildShape refuses it for a composite or decorator.
        if (n.isScalar()) {
            typeNode = &n;
        } else if (n.isMap()) {
            // Keys other than these four are set aside as parameters, because `type` may come
            // after them and they can't be judged without it. A task therefore cannot be given a
            // parameter called `type`, `name`, `child` or `children`.
            for (const MapEntry* e : entries(n)) {
                const std::string& key = e->first;
                const Node& v = e->second;
                if (key == "type") typeNode = &v;
                else if (key == "name") {
                    if (v.isScalar()) out.name = v.scalar;
                    else fail(v, "'name' must be text");
                } else if (key == "child") childNode = &v;
                else if (key == "children") childrenNode = &v;
                else params.push_back(e);
            }
        } else {
            fail(n, "a tree node is a task name or a map with a 'type'");
            return;
        }

        const TaskRegistry::Entry* entry = nullptr;
        if (!typeNode) {
            fail(n, "this node has no 'type'");
        } else if (!typeNode->isScalar()) {
            fail(*typeNode, "'type' must be a task name");
        } else {
            out.type = typeNode->scalar;
            entry = registry_.find(out.type);
            if (!entry) fail(*typeNode, unknownTaskMessage(out.type));
        }

        if (entry) {
            // Kind and factory are copied into the node, so TreeInstance can build the tasks
            // without looking in the registry again.
            out.kind = entry->kind;
            out.make = entry->make;
            checkChildShape(n, *entry, childNode, childrenNode);
        }
        // Children are read even under an unknown type, to report their errors too.
        if (childNode) {
            // The reference from back() stays valid during the call, since the recursion adds only
            // to the new node's own children and not to this vector.
            out.children.emplace_back();
            readNode(*childNode, depth + 1, out.children.back());
        }
        if (childrenNode && childrenNode->isList()) {
            for (const Node& c : childrenNode->items) {
                // Stops before another blank child is added once the depth limit has been hit.
                if (overLimit_) break;
                out.children.emplace_back();
                readNode(c, depth + 1, out.children.back());
            }
        }
        if (entry && !overLimit_) readParams(n, *entry, params, out);
    }

    // Reports at most one error per node. The wrong key is tested before the missing one, so a
    // decorator written with `children` is told about that key and not also that its `child` is
    // missing.
    void checkChildShape(const Node& n, const TaskRegistry::Entry& entry, const Node* child, const Node* children) {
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
                else if (!children->isList()) fail(*children, fmt::format("the 'children' of {} must be a list", type));
                else if (children->items.empty()) fail(*children, fmt::format("{} needs at least one child", type));
                break;
        }
    }

    // Starting from 3 with a strict comparison lets through distances 0 to 2; 0 occurs when only
    // the case differs, as in `wait` for `Wait`. Among equally close names the first one listed by
    // the registry stays.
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

    // Works in two stages. First each given parameter is read against the type's declarations and
    // missing required ones are reported; then, if this added no error, the values are applied to
    // the probe and its own validation runs.
    void readParams(const Node& n, const TaskRegistry::Entry& entry, const std::vector<const MapEntry*>& given,
                    TreeNodeDesc& out) {
        // This is the same factory TreeInstance::build uses, so the names accepted here are the
        // ones declared there.
        std::unique_ptr<Task> probe = entry.make();
        Params declared;
        probe->declare(declared);
        // The count is compared later instead of testing for an empty list, so errors from other
        // nodes, or from this node's children, do not suppress the validation of this one.
        const std::size_t errorsBefore = errors_.size();
        std::vector<std::string> names;
        for (auto& e : declared.entries()) names.push_back(e.name);

        for (const MapEntry* g : given) {
            const std::string& name = g->first;
            const Node& v = g->second;
            const Params::Entry* e = declared.find(name);
            if (!e) {
                if (names.empty()) failKey(*g, fmt::format("unknown parameter '{}': {} has no parameters", name, out.type));
                else failKey(*g, fmt::format("unknown parameter '{}' for {} (it has {})", name, out.type, joinNames(names)));
                continue;
            }
            ParamValue pv{name, {}, v.keyLine, v.keyColumn};
            std::string what = fmt::format("parameter '{}' of {}", name, out.type);
            // Stays true only if every item was read. The list loop goes on after a bad item to
            // report the others, but the parameter is then dropped whole, never stored with an
            // item missing.
            bool good = true;
            if (e->list) {
                // A single value is not wrapped into a list: `$a` has to be written `[$a]`.
                if (!v.isList()) {
                    fail(v, fmt::format("{} needs a list, such as [$a, $b]", what));
                    continue;
                }
                for (const Node& itemNode : v.items) {
                    ParamItem item;
                    if (readItem(itemNode, e->type, what, true, item)) pv.items.push_back(std::move(item));
                    else good = false;
                }
            } else {
                ParamItem item;
                if (readItem(v, e->type, what, true, item)) pv.items.push_back(std::move(item));
                else good = false;
            }
            if (good) out.params.push_back(std::move(pv));
        }
        // Searches `given` and not `out.params`: a required parameter with a bad value has had its
        // error already and should not be called missing as well.
        for (auto& e : declared.entries()) {
            if (!e.required) continue;
            bool found = std::any_of(given.begin(), given.end(), [&](const MapEntry* g) { return g->first == e.name; });
            if (!found) fail(n, fmt::format("{} needs parameter '{}'", out.type, e.name));
        }
        // Validation would otherwise judge a probe that lacks some of the values the asset meant
        // to give.
        if (errors_.size() != errorsBefore) return;

        // The literals are known now: let the task check them.
        for (auto& pv : out.params) detail::applyParam(*declared.find(pv.name), pv, nullptr, out.type);
        // Turns the task's complaints into loader errors with a place: the parameter's key if the
        // asset gave it, otherwise the node, as when a parameter left out is at fault. With a
        // parameter name, the message must read on from "parameter 'x' of T"; without one it is
        // used as it stands.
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
    bool readItem(const Node& n, VarType type, const std::string& what, bool allowBinding, ParamItem& out) {
        if (n.isNull()) {
            fail(n, fmt::format("{} has no value", what));
            return false;
        }
        // One `$` binds and two escape: `$hp` refers to variable hp, while `$$hp` goes on to the
        // switch, where a String becomes "$hp". Testing this before the switch lets a parameter of
        // any type be bound.
        if (n.isScalar() && !n.scalar.empty() && n.scalar[0] == '$' && n.scalar.rfind("$$", 0) != 0) {
            std::string var = n.scalar.substr(1);
            if (!allowBinding) {
                fail(n, fmt::format("{} cannot be bound to a variable", what));
                return false;
            }
            // A lone `$` leaves an empty name, which isIdentifier refuses.
            if (!isIdentifier(var)) {
                fail(n, fmt::format("'{}' is not a variable name (letters, digits and _ after the $)", n.scalar));
                return false;
            }
            if (!noteBinding(var, type, n, what)) return false;
            out.variable = std::move(var);
            return true;
        }
        switch (type) {
            case VarType::Object:
                fail(n, fmt::format("{} takes a shared variable such as '$targetObject'", what));
                return false;
            case VarType::Float: {
                double d = 0;
                // Read as a double so that the range can be checked before narrowing: 1e39 is
                // finite as a double but beyond the largest float, about 3.4e38. `.inf` and `.nan`
                // decode well and are stopped by isfinite.
                if (!decode(n, d) || !std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) {
                    fail(n, fmt::format("{} needs a number, not {}", what, describe(n)));
                    return false;
                }
                out.literal = static_cast<float>(d);
                return true;
            }
            case VarType::Int: {
                int i = 0;
                // The conversion has to use up the whole text, so `2.5` is refused and not cut to
                // 2.
                if (!decode(n, i)) {
                    fail(n, fmt::format("{} needs a whole number, not {}", what, describe(n)));
                    return false;
                }
                out.literal = i;
                return true;
            }
            case VarType::Bool: {
                bool b = false;
                if (!decode(n, b)) {
                    fail(n, fmt::format("{} needs true or false, not {}", what, describe(n)));
                    return false;
                }
                out.literal = b;
                return true;
            }
            case VarType::String: {
                // Any scalar counts as text, so an unquoted 5 becomes "5".
                if (!n.isScalar()) {
                    fail(n, fmt::format("{} needs text, not {}", what, describe(n)));
                    return false;
                }
                const std::string& s = n.scalar;
                out.literal = s.rfind("$$", 0) == 0 ? s.substr(1) : s;  // "$$" writes a literal "$"
                return true;
            }
            case VarType::Vector3: {
                glm::vec3 v(0.f);
                // The size is checked before an item is touched, and the loop ends at the first
                // bad component, so a vector gives one error at most.
                bool good = n.isList() && n.items.size() == 3;
                for (std::size_t i = 0; good && i < 3; ++i) {
                    double d = 0;
                    good = decode(n.items[i], d) && std::isfinite(d);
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
        // Reached only for a type that none of the cases covers, as each of them returns.
        return false;
    }

    // An undeclared variable gets its type from the first use met in the walk, and later uses must
    // match it exactly: an int use after a float one is an error that quotes the float's place.
    // There is no conversion between types.
    bool noteBinding(const std::string& var, VarType type, const Node& at, const std::string& what) {
        auto it = bindings_.find(var);
        if (it == bindings_.end()) {
            bindings_[var] = {type, at.line, at.column, false};
            return true;
        }
        if (it->second.type == type) return true;
        const BindingUse& u = it->second;
        if (u.declared)
            fail(at, fmt::format("'${}' is declared as {} at {}:{}, but {} needs {}", var, typeName(u.type), u.line,
                                 u.column, what, typeName(type)));
        else
            fail(at, fmt::format("'${}' is used as {} at {}:{}, but {} needs {}", var, typeName(u.type), u.line,
                                 u.column, what, typeName(type)));
        return false;
    }

    // Held by reference, so the registry must outlive the loader; the limits are copied.
    const TaskRegistry& registry_;
    TreeLimits limits_;
    std::string source_;
    std::vector<TreeError> errors_;
    std::map<std::string, BindingUse> bindings_;
    int tasks_ = 0;
    bool overLimit_ = false;
};

// The map's transparent comparator allows the search with a string_view, without building a
// string. A name neither declared nor bound gives nullopt.
std::optional<VarType> TreeAsset::variableType(std::string_view name) const {
    auto it = variableTypes_.find(name);
    if (it == variableTypes_.end()) return std::nullopt;
    return it->second;
}

TreeLoadResult TreeAsset::parse(std::string_view yaml, std::string source, const TaskRegistry& registry,
                                const TreeLimits& limits) {
    content::ContentError error;
    DocumentFault fault = DocumentFault::None;
    auto top = content::DocumentReader::parse(yaml, source, error, TreeLoader::documentLimits(limits), &fault);
    // `source` is moved only here, after the reader has been given it.
    return TreeLoader(registry, limits, std::move(source)).run(top, error, fault);
}

// Follows the same path as `parse`, except that the reader fetches the text itself and the file's
// path becomes the source named in the errors.
TreeLoadResult TreeAsset::load(const std::filesystem::path& file, const TaskRegistry& registry,
                               const TreeLimits& limits) {
    content::ContentError error;
    DocumentFault fault = DocumentFault::None;
    auto top = content::DocumentReader::read(file, file.string(), error, TreeLoader::documentLimits(limits), &fault);
    return TreeLoader(registry, limits, file.string()).run(top, error, fault);
}

}  // namespace nh::bt
