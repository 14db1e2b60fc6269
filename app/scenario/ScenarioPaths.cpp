#include "app/scenario/ScenarioPaths.h"

#include "app/scenario/WorldDigest.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ValuePath.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/store/Preferences.h"

#include <cmath>

namespace nh::app {

namespace {

std::optional<Value> fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return std::nullopt;
}

// A stored value as its kind: text, whole number, or float. The store reads an int key
// as a float too, so a float that is a whole number reads as that number.
std::optional<Value> preference(World& world, std::string_view key, std::string* why) {
    const PreferenceStore& store = world.system<Preferences>().store();
    if (!store.hasKey(key)) return Value();
    const std::string sentinel = "\x01";
    if (std::string s = store.getString(key, sentinel); s != sentinel) return Value(s);
    const float f = store.getFloat(key, std::nanf(""));
    const int i = store.getInt(key, 0);
    if (static_cast<float>(i) == f) return Value(i);
    return Value(static_cast<double>(f));
}

std::optional<Value> scenes(World& world) {
    Value::List names;
    for (const auto& s : world.scenes())
        if (s->isLive() && !s->isPersistent() && !s->isUnloading()) names.push_back(Value(s->name()));
    return Value(std::move(names));
}

// "Path#Type[i].member" and "Path#AudioSource.isPlaying/.time"; nullopt with an empty
// reason when the path is not one of these.
std::optional<Value> component(World& world, const content::Registry& registry, std::string_view path,
                               std::string* why, bool& mine) {
    const auto hash = path.rfind('#');
    if (hash == std::string_view::npos) return std::nullopt;
    std::string_view rest = path.substr(hash + 1);
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string_view type = rest.substr(0, dot);
    const std::string member(rest.substr(dot + 1));
    std::size_t index = 0;
    if (const auto open = type.find('['); open != std::string_view::npos) {
        const std::string_view digits = type.substr(open + 1, type.size() - open - 2);
        if (type.back() != ']' || digits.empty() || digits.size() > 3 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            return mine = true, fail(why, "a component index is written Type[N] with N from 0 to 999");
        index = std::stoul(std::string(digits));
        type = type.substr(0, open);
    } else if (!(type == "AudioSource" && (member == "isPlaying" || member == "time"))) {
        return std::nullopt;
    }
    mine = true;
    const std::string objectPath(path.substr(0, hash));
    SceneObject* o = world.findObjectByPath(objectPath);
    if (!o) return fail(why, "no object '" + objectPath + "'");
    const content::TypeInfo* t = registry.find(type);
    if (!t || t->kind != content::TypeKind::Component || !t->instanceOf)
        return fail(why, "'" + std::string(type) + "' is not a component type");
    Component* c = nullptr;
    std::size_t seen = 0;
    for (auto& each : o->components())
        if (!each->destroying() && t->instanceOf(*each) && seen++ == index) {
            c = each.get();
            break;
        }
    if (!c)
        return fail(why, "object '" + objectPath + "' has " + std::to_string(seen) + " " + std::string(type) +
                             " component" + (seen == 1 ? "" : "s"));
    if (auto* source = dynamic_cast<AudioSource*>(c)) {
        if (member == "isPlaying") return Value(source->isPlaying());
        if (member == "time") return Value(source->time());
    }
    if (member == "enabled") return Value(c->enabled());
    return registry.get(*c, member, why);
}

}  // namespace

std::optional<Value> ScenarioPaths::read(World& world, const content::Registry& registry, std::string_view path,
                                         std::string* why) {
    if (path.substr(0, 6) == "prefs:") {
        if (path.size() == 6) return fail(why, "a stored preference is written prefs:KEY");
        return preference(world, path.substr(6), why);
    }
    if (path == "$scenes") return scenes(world);
    if (path == "$digest") return Value(WorldDigest::of(world, registry));
    bool mine = false;
    auto v = component(world, registry, path, why, mine);
    if (mine) return v;
    return content::ValuePath::read(world, registry, path, why);
}

}  // namespace nh::app
