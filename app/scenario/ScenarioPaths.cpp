/*
 * Turns a path written in a scenario into a value. ScenarioPaths::read tries the `prefs:` and `$`
 * forms first, then the component members listed in isRunnerMember, and hands whatever is left to
 * ValuePath. An empty optional means the read failed, with the reason in `why`; a null Value is a
 * successful read of something absent. Reads of `$analytics` and of an animator's triggers use up
 * what they return through the run's State, so the same path can give a different answer the
 * second time.
 */
#include "app/scenario/ScenarioPaths.h"

#include "app/scenario/WorldDigest.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundManager.h"
#include "engine/bt/BehaviourTreeOwner.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/content/ValuePath.h"
#include "engine/content/ValueText.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/store/Preferences.h"

#include <cmath>

namespace nh::app {

namespace {

// Lets a caller report and leave in one `return fail(...)`. A caller that passes no `why` still
// gets the empty optional.
std::optional<Value> fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return std::nullopt;
}

// Persistent scenes and scenes on their way out are left out. With none left the result is an
// empty list, not a failure.
std::optional<Value> scenes(World& world) {
    Value::List names;
    for (const auto& s : world.scenes())
        if (s->isLive() && !s->isPersistent() && !s->isUnloading()) names.push_back(Value(s->name()));
    return Value(std::move(names));
}

// The newest music track still sounding (it may be fading out): its clip, the volume
// heard from it, and whether it is fading in or out.
std::optional<Value> music(World& world, std::string_view member, std::string* why) {
    const SoundManager& sound = world.system<SoundManager>();
    // New tracks are at the back of the list. Without any track this is null, and the members
    // below then read as null, 0 and false instead of failing.
    const SoundManager::MusicTrack* t = sound.tracks().empty() ? nullptr : &sound.tracks().back();
    if (member == "track") return t && t->clip ? Value(t->clip->name()) : Value();
    if (member == "volume") return Value(t ? sound.trackVolume(t->id) : 0.f);
    // Every state but Full counts as fading, in either direction.
    if (member == "fading") return Value(t && t->state != SoundManager::FadeState::Full);
    return fail(why, "the music is read as $music.track, $music.volume or $music.fading");
}

// substr cuts at the end of the text, so a text shorter than the prefix compares unequal and does
// not throw.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Members the runner reads itself rather than through the registry.
bool isRunnerMember(std::string_view type, std::string_view member) {
    // Keep this list in step with component(): a member named here is never passed on to
    // ValuePath, so it needs a branch there that reads it.
    return (type == "AudioSource" && (member == "isPlaying" || member == "isPaused" || member == "time")) ||
           (type == "MeshRenderer" && startsWith(member, "material.")) ||
           (type == "Animator" && member == "triggers") ||
           (type == "BehaviourTreeOwner" && startsWith(member, "blackboard."));
}

// `color` and `name` are matched before the float properties, so they win over a float property of
// the same name.
std::optional<Value> materialValue(MeshRenderer& r, const std::string& name, std::string* why) {
    const MaterialRef m = r.sharedMaterial();
    if (!m) return fail(why, "the renderer has no material");
    if (name == "color") return Value(glm::vec4(m->color.r, m->color.g, m->color.b, m->color.a));
    if (name == "name") return Value(m->name());
    if (m->hasFloat(name)) return Value(static_cast<double>(m->getFloat(name)));
    return fail(why, "material '" + m->name() + "' has no value '" + name + "' (color, name or a float property)");
}

std::optional<Value> blackboardValue(BehaviourTreeOwner& owner, const std::string& name, std::string* why) {
    const bt::Value* v = owner.blackboard().findValue(name);
    if (!v) return fail(why, "the blackboard has no variable '" + name + "'");
    // Each type a blackboard variable can hold must be convertible to Value, or this line stops
    // compiling.
    return std::visit([](const auto& x) { return Value(x); }, *v);
}

// The runner's own members of a component ("Path#AudioSource.isPlaying", also as
// "Path#AudioSource[1].isPlaying"); nullopt with `mine` false for anything else,
// which ValuePath reads (indexed components too).
std::optional<Value> component(World& world, const content::Registry& registry, std::string_view path,
                               std::string* why, bool& mine, ScenarioPaths::State& state) {
    // For "Lamp#AudioSource[1].isPlaying" the hash is at 4 and the first dot of the rest at 14.
    // The type is then "AudioSource", the member "isPlaying", and the component is looked up by
    // the first 4 + 1 + 14 = 19 characters, "Lamp#AudioSource[1]".
    const auto hash = path.rfind('#');
    if (hash == std::string_view::npos) return std::nullopt;
    std::string_view rest = path.substr(hash + 1);
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view type = rest.substr(0, std::min(dot, rest.find('[')));
    // Only the first dot splits, so the member keeps later ones, as in "material.color".
    const std::string member(rest.substr(dot + 1));
    if (!isRunnerMember(type, member)) return std::nullopt;
    // Set before the lookup, so that a missing component is reported from here and read() does not
    // try the path again with ValuePath.
    mine = true;
    std::string err;
    Component* c = content::ValuePath::component(world, registry, path.substr(0, hash + 1 + dot), err);
    if (!c) return fail(why, err);
    if (auto* source = dynamic_cast<AudioSource*>(c)) {
        if (member == "isPlaying") return Value(source->isPlaying());
        if (member == "isPaused") return Value(source->isPaused());
        if (member == "time") return Value(source->time());
    }
    // 9 is the length of "material.", as 11 below is that of "blackboard.".
    if (auto* r = dynamic_cast<MeshRenderer*>(c); r && startsWith(member, "material."))
        return materialValue(*r, member.substr(9), why);
    if (auto* a = dynamic_cast<Animator*>(c); a && member == "triggers") {
        // The triggers set since the previous read of this animator's triggers.
        std::size_t& seen = state.triggersRead[a];
        Value::List names;
        const auto& history = a->triggerHistory();
        // The min keeps the start within the history if that is shorter than the remembered count.
        for (std::size_t i = std::min(seen, history.size()); i < history.size(); ++i) names.push_back(Value(history[i].name));
        seen = history.size();
        return Value(std::move(names));
    }
    if (auto* owner = dynamic_cast<BehaviourTreeOwner*>(c); owner && startsWith(member, "blackboard."))
        return blackboardValue(*owner, member.substr(11), why);
    return fail(why, "'" + member + "' is not read by the runner");  // not reached: isRunnerMember holds
}

}  // namespace

std::optional<Value> ScenarioPaths::read(World& world, const content::Registry& registry, std::string_view path,
                                         std::string* why, State& state) {
    // Tested before the other forms, so a key may contain '#' or '.' without being taken for a
    // component path.
    if (path.substr(0, 6) == "prefs:") {
        if (path.size() == 6) return fail(why, "a stored preference is written prefs:KEY");
        return preference(world.system<Preferences>().store(), path.substr(6));
    }
    if (path == "$scenes") return scenes(world);
    // Plain "$music" has 6 characters and gives an empty member, which music() answers with the
    // accepted spellings. "$music.track" skips 7 and gives "track".
    if (path == "$music" || path.substr(0, 7) == "$music.") return music(world, path.substr(path.size() > 6 ? 7 : 6), why);
    if (path == "$analytics") {
        // Copied before clearing: the trace appends to this same vector, and the next read must
        // start with later events.
        Value::List names(state.analytics.begin(), state.analytics.end());
        state.analytics.clear();
        return Value(std::move(names));
    }
    if (path == "$digest") return Value(WorldDigest::of(world, registry));
    if (path == "$reverb") return Value(world.system<AudioSystem>().reverb().name);
    // Tells the two empty results of component() apart: with `mine` true the read failed, with it
    // false the path belongs to ValuePath.
    bool mine = false;
    auto v = component(world, registry, path, why, mine, state);
    if (mine) return v;
    return content::ValuePath::read(world, registry, path, why);
}

// The store reads an int key as a float too, so a float that is a whole number reads
// as that number.
Value ScenarioPaths::preference(const PreferenceStore& store, std::string_view key) {
    if (!store.hasKey(key)) return Value();
    const std::string sentinel = "\x01";
    // The kind is found by asking for a text with a default: getting the default back means the
    // key is taken for a number.
    if (std::string s = store.getString(key, sentinel); s != sentinel) return Value(s);
    const float f = store.getFloat(key, std::nanf(""));
    const int i = store.getInt(key, 0);
    // Compared as floats, so an int such as 16777217, which a float rounds to 16777216, still
    // matches and is returned exactly. A stored 2.5 equals no int and falls through to the float.
    if (static_cast<float>(i) == f) return Value(i);
    return Value(static_cast<double>(f));
}

std::string ScenarioPaths::preferencesText(const PreferenceStore& store) {
    std::string text = "{";
    for (const std::string& key : store.keys()) {
        // More than the opening brace means an entry came before. An empty store gives "{}".
        if (text.size() > 1) text += ", ";
        text += content::jsonQuote(key) + ": " + content::toJson(preference(store, key));
    }
    return text + "}";
}

}  // namespace nh::app
