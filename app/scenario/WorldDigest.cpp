/*
 * Walks the live scenes, the registered static values and the stored preferences, and folds them
 * into one 64-bit value printed as hex. WorldDigest::of drives the walk and calls addObject on
 * each root, which recurses into the children; everything reaches the hash as text through
 * Hash::add. Order is part of the result: the same objects, fields or keys visited in another
 * order give another digest.
 */
#include "app/scenario/WorldDigest.h"

#include "app/scenario/ScenarioPaths.h"

#include "engine/bt/BehaviourTreeOwner.h"
#include "engine/content/ValueText.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/store/Preferences.h"

#include <fmt/format.h>

#include <bit>

namespace nh::app {

namespace {

class Hash {
public:
    // Unsigned char keeps bytes from 0x80 up from sign-extending into the high bits of h_.
    void add(std::string_view s) {
        for (unsigned char c : s) h_ = (h_ ^ c) * 1099511628211ull;
        h_ = (h_ ^ 0xffu) * 1099511628211ull;  // a separator, so that "ab","c" differs from "a","bc"
    }
    // Eight digits per float need no separators between them. 1.0 enters as 3f800000, and -0.0
    // differs from 0.0 although the two compare equal.
    void add(const glm::vec3& v) {
        add(fmt::format("{:08x}{:08x}{:08x}", std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                        std::bit_cast<std::uint32_t>(v.z)));
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

// Siblings of the same name share a path, so only their order tells them apart. Inactive objects
// are walked too.
void addObject(Hash& h, SceneObject& o, const std::string& parentPath, const content::Registry& registry) {
    const std::string path = parentPath.empty() ? o.name() : parentPath + "/" + o.name();
    h.add(path);
    h.add(o.activeSelf() ? "on" : "off");
    h.add(o.tag());
    h.add(o.transform().localPosition());
    h.add(o.transform().localEulerAngles());
    h.add(o.transform().localScale());
    for (auto& c : o.components()) {
        if (c->destroying()) continue;
        const content::TypeInfo* t = registry.typeOf(*c);
        // A component of an unregistered type adds nothing, not even a name.
        if (!t) continue;
        h.add(t->name);
        h.add(c->enabled() ? "on" : "off");
        for (const content::FieldInfo& f : t->fields) {
            h.add(f.name);
            auto v = registry.get(*c, f.name);
            h.add(v ? content::toJson(*v) : "?");
        }
        // A tree's live variables (the clown's target and flags), beside its scene-set ones.
        if (const auto* owner = dynamic_cast<const BehaviourTreeOwner*>(c.get())) {
            const bt::Blackboard& board = owner->blackboard();
            for (int slot = 0; slot < board.size(); ++slot) {
                h.add(board.nameAt(slot));
                h.add(content::toJson(std::visit([](const auto& x) { return Value(x); }, board.at(slot))));
            }
        }
    }
    for (SceneObject* child : o.children()) addObject(h, *child, path, registry);
}

}  // namespace

std::string WorldDigest::of(World& world, const content::Registry& registry) {
    Hash h;
    for (const auto& scene : world.scenes()) {
        // Scenes still loading or on their way out are left out.
        if (!scene->isLive() || scene->isUnloading()) continue;
        h.add(scene->name());
        for (SceneObject* root : scene->roots()) addObject(h, *root, "", registry);
    }
    for (const content::TypeInfo* t : registry.types())
        for (const content::StaticFieldInfo& s : t->statics) {
            h.add(t->name + "." + s.name);
            h.add(s.get ? content::toJson(s.get()) : "?");
        }
    const PreferenceStore& store = world.system<Preferences>().store();
    for (const std::string& key : store.keys()) {
        h.add(key);
        h.add(content::toJson(ScenarioPaths::preference(store, key)));
    }
    return fmt::format("{:016x}", h.value());
}

}  // namespace nh::app
