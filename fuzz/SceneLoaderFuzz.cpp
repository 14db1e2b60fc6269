// Fuzz target for the scene-file loader: any bytes are read as a scene file with
// the content limits, built into a scene, made live for a frame, then every
// template of the file is instantiated. Nothing may crash, hang or leak; errors
// are expected and ignored.
#include "engine/content/SceneBuilder.h"
#include "engine/content/SceneDocument.h"
#include "engine/content/SceneTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/ActionListCodecs.h"
#include "engine/reflect/CurveCodecs.h"
#include "engine/reflect/RecordCodecs.h"
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The values leave a gap: 2 to 6 have no name, so numbers and positions in the list cannot be
// mixed up unnoticed.
enum class Shade { Dark = 0, Dim = 1, Bright = 7 };

struct Entry {
    int id = 0;
    std::string text;
    std::vector<float> weights;
};

// A component with fields of many kinds, from plain numbers to references, templates, curves and
// nested records, so that one input can reach many of the codecs. Each field must also be
// registered in `setUp` to be reachable from a scene file. The methods are targets for action
// lists and take no argument, a number or an object.
struct Thing : nh::Component {
    int count = 0;
    float speed = 1.f;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.f};
    glm::vec4 colour{1.f};
    Shade shade = Shade::Dark;
    nh::LayerMask mask;
    nh::Ref<nh::SceneObject> target;
    nh::Ref<Thing> other;
    nh::ObjectTemplatePtr spawn;
    std::vector<nh::Ref<nh::SceneObject>> targets;
    std::array<int, 3> triple{};
    nh::ActionList actions;
    nh::math::AnimationCurve curve;
    nh::Observable<int> lives{3};
    Entry entry;
    std::vector<Entry> entries;
    void Poke() { ++count; }
    void Add(int n) { count += n; }
    void Aim(nh::SceneObject*) {}
};

// Separate from the global registry, so only the types of this target are known. It lives across
// inputs, as `setUp` fills it only once.
nh::content::Registry& registry() {
    static nh::content::Registry r;
    return r;
}

// Returns a value only so that it can initialise a static.
bool setUp() {
    nh::log::setConsoleOutput(false);
    auto& r = registry();
    r.setContentRoot("/nonexistent-content");
    r.enumeration<Shade>("Shade", {{"Dark", 0}, {"Dim", 1}, {"Bright", 7}});
    r.record<Entry>("Entry").field("id", &Entry::id).field("text", &Entry::text).field("weights", &Entry::weights);
    r.component<Thing>("Thing")
        .field("count", &Thing::count)
        .field("speed", &Thing::speed)
        .field("flag", &Thing::flag)
        .field("label", &Thing::label)
        .field("offset", &Thing::offset)
        .field("colour", &Thing::colour)
        .field("shade", &Thing::shade)
        .field("mask", &Thing::mask)
        .field("target", &Thing::target)
        .field("other", &Thing::other)
        .field("spawn", &Thing::spawn)
        .field("targets", &Thing::targets)
        .field("triple", &Thing::triple)
        .field("actions", &Thing::actions)
        .field("curve", &Thing::curve)
        .field("lives", &Thing::lives)
        .field("entry", &Thing::entry)
        .field("entries", &Thing::entries)
        .method("Poke", &Thing::Poke)
        .method("Add", &Thing::Add)
        .method("Aim", &Thing::Aim);
    r.installActionInvoker();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Initialised on the first call alone; later inputs reuse the filled registry, while the world
    // below is new for each input.
    static const bool ready = setUp();
    (void)ready;
    nh::content::ContentErrors errors;
    nh::content::DocumentLimits limits;
    // 65536 bytes and 20000 nodes at most, which bounds the work one input can ask for.
    limits.maxBytes = 64 * 1024;
    limits.maxNodes = 20000;
    auto doc = nh::content::SceneDocument::parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.yaml", errors, limits);
    if (!doc) return 0;
    nh::World world;
    nh::Scene& scene = world.createScene("fuzz", "fuzz.yaml", false);
    nh::content::SceneBuilder builder(world, registry(), doc);
    // A failed build can leave part of a scene behind, so it is unloaded and the pending
    // destruction carried out before returning.
    if (!builder.buildScene(scene)) {
        world.unloadScene(scene);
        world.flushDestroyed();
        return 0;
    }
    world.activateScene(scene);
    // Fires the lists directly, so their calls run without any game event to trigger them.
    for (Thing* t : world.findAll<Thing>(true)) t->actions.invoke();
    int made = 0;
    for (auto& [name, node] : doc->templates) {
        // At most eight templates are instantiated: with ten in the file, the ninth turn raises
        // `made` to 9 and leaves the loop.
        if (++made > 8) break;
        nh::content::SceneTemplate tmpl(doc, name, registry());
        tmpl.instantiate(world, nullptr);
    }
    // Stepped after the templates, so their new objects go through a frame together with the
    // scene's.
    world.stepFrame();
    return 0;
}
