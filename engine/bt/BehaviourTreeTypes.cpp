// Scene-file support for behaviour trees: tree assets by content path (any field
// of type bt::TreeAssetPtr), and the BehaviourTreeOwner component:
//
//   - BehaviourTreeOwner:
//       tree: trees/clown_baby.yaml
//       variables:
//         targetObject: {object: Player}   # an object path in the same scene
//         walkSpeed: 1.2                   # numbers take the type the tree gives the variable
//         caught: false
//         home: [1, 0, 2]                  # three numbers: a vector3
//         mood: calm                       # other text: a string
#include "engine/bt/BehaviourTreeTypes.h"

#include "engine/bt/BehaviourTreeOwner.h"
#include "engine/bt/TreeAsset.h"
#include "engine/core/Log.h"
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"

#include <cmath>
#include <cstdlib>

namespace nh::content {

// The blackboard settings of a scene: a map of variable names to loosely typed values.
template <>
struct Codec<BlackboardSettings> {
    static std::string name(const Registry&) { return "blackboard"; }

    static bool read(BlackboardSettings& dst, const Node& n, LoadContext& ctx) {
        dst.entries.clear();
        if (n.isNull()) return true;
        if (!n.isMap()) {
            ctx.error(n, "expected a map of variable names to values");
            return false;
        }
        // Sized first: object references are resolved later and write into these entries.
        dst.entries.resize(n.map.size());
        bool ok = true;
        for (std::size_t i = 0; i < n.map.size(); ++i) {
            const auto& [key, value] = n.map[i];
            dst.entries[i].name = key;
            ok = readValue(dst.entries[i].value, value, ctx) && ok;
        }
        return ok;
    }

    static Value get(const BlackboardSettings& v, const Registry&) {
        Value::List out;
        for (auto& e : v.entries) out.push_back(Value(Value::List{Value(e.name), e.value}));
        return Value(std::move(out));
    }

    // From a list of [name, value] pairs.
    static bool set(BlackboardSettings& dst, const Value& v, const Registry&, std::string& err) {
        BlackboardSettings out;
        if (!v.isNull()) {
            auto* list = std::get_if<Value::List>(&v.data);
            if (!list) {
                err = "expected a list of [name, value] pairs";
                return false;
            }
            for (const Value& item : *list) {
                auto* pair = std::get_if<Value::List>(&item.data);
                if (!pair || pair->size() != 2 || !std::holds_alternative<std::string>((*pair)[0].data)) {
                    err = "expected a list of [name, value] pairs";
                    return false;
                }
                out.set((*pair)[0].asString(), (*pair)[1]);
            }
        }
        dst = std::move(out);
        return true;
    }

private:
    static bool readValue(Value& out, const Node& n, LoadContext& ctx) {
        if (n.isMap()) {
            const Node* path = n.get("object");
            if (!path || n.map.size() != 1) {
                ctx.error(n, "an object variable is written {object: Path/To/Object}");
                return false;
            }
            Value* dst = &out;
            return detail::readReference(*path, ctx, [dst](SceneObject& o, const std::string& comp) -> std::string {
                if (!comp.empty()) return "a blackboard object names no component ('#" + comp + "')";
                *dst = Value(Ref<SceneObject>(&o));
                return {};
            });
        }
        if (n.isList()) {
            glm::vec3 v(0.f);
            if (n.items.size() != 3) {
                ctx.error(n, "a vector3 variable needs three numbers [x, y, z]");
                return false;
            }
            if (!detail::readFloats(n, &v.x, 3, false, ctx)) return false;
            out = Value(v);
            return true;
        }
        if (!n.isScalar()) {
            ctx.error(n, "a blackboard variable needs a value");
            return false;
        }
        const std::string& s = n.scalar;
        if (n.quoted) {
            out = Value(s);
            return true;
        }
        if (s == "true" || s == "false") {
            out = Value(s == "true");
            return true;
        }
        // Whole numbers stay whole; the owner converts them to the type the tree expects.
        char* end = nullptr;
        long long i = std::strtoll(s.c_str(), &end, 10);
        if (!s.empty() && end && *end == '\0') {
            out = Value(static_cast<std::int64_t>(i));
            return true;
        }
        double d = std::strtod(s.c_str(), &end);
        if (!s.empty() && end && *end == '\0' && std::isfinite(d)) {
            out = Value(d);
            return true;
        }
        out = Value(s);
        return true;
    }
};

}  // namespace nh::content

namespace nh {

void registerBehaviourTreeTypes(content::Registry& r) {
    r.assetLoader<bt::TreeAsset>([](const std::filesystem::path& file, std::string& error) -> bt::TreeAssetPtr {
        bt::TreeLoadResult loaded = bt::TreeAsset::load(file);
        if (!loaded.ok()) error = loaded.message();
        return loaded.asset;
    });
    content::Registry* registry = &r;
    r.component<BehaviourTreeOwner>("BehaviourTreeOwner")
        .field("tree", &BehaviourTreeOwner::tree)
        .field("variables", &BehaviourTreeOwner::variables)
        // A content path; an empty one stops the tree.
        .method("SetTree", content::ArgKind::String, [registry](BehaviourTreeOwner& owner, const Value& path) {
            const std::string p = path.asString();
            if (p.empty()) {
                owner.SetTree(nullptr);
                return;
            }
            std::string error;
            auto asset = registry->loadAsset(typeid(bt::TreeAsset), p, error);
            if (!asset) {
                log::warn("BehaviourTreeOwner on '{}': cannot load tree '{}': {}", owner.object().name(), p, error);
                return;
            }
            owner.SetTree(std::static_pointer_cast<const bt::TreeAsset>(asset));
        });
}

}  // namespace nh
