/*
 * Fills a registry with the probe enumeration, record, assets and components, so that YAML scenes
 * and calls by name can reach them. The names given here are the ones that scene texts use and
 * that error messages repeat, so renaming one breaks the tests that expect it. Field and method
 * pointers tie each name to its member in ProbeTypes.h.
 */
#include "ProbeTypes.h"

#include "engine/reflect/ActionListCodecs.h"
#include "engine/reflect/CurveCodecs.h"
#include "engine/reflect/RecordCodecs.h"
#include "engine/reflect/ReferenceCodecs.h"

#include <fstream>
#include <sstream>

namespace probe {

// Probe's calls, speedAtCreate and targetSetAtCreate and Base's hits are left out, so the registry
// can't reach them and tests read them straight from the component.
void registerProbeTypes(nh::content::Registry& r) {
    using nh::content::FieldFlags;
    // The values have gaps: 3, for one, belongs to no name, and setting a mood to it is refused.
    r.enumeration<Mood>("Mood", {{"Calm", 0}, {"Angry", 2}, {"Scared", 5}});
    r.record<Limits>("Limits").field("low", &Limits::low).field("high", &Limits::high).field("tags", &Limits::tags);
    r.asset<Palette>("Palette")
        .field("title", &Palette::title)
        .field("colours", &Palette::colours)
        .field("note", &Palette::note)
        .field("next", &Palette::next);
    // Only a failure to open the file is an error, told through err and a null result. An empty
    // file gives a blob with empty text.
    r.assetLoader<TextBlob>([](const std::filesystem::path& f, std::string& err) -> std::shared_ptr<const TextBlob> {
        std::ifstream in(f);
        if (!in) {
            err = "cannot read " + f.string();
            return nullptr;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        return std::make_shared<const TextBlob>(TextBlob{ss.str()});
    });
    // The derived type is registered before its base: bases are resolved on use.
    r.component<Probe>("Probe")
        .base<Base>()
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("precise", &Probe::precise)
        .field("flag", &Probe::flag)
        .field("label", &Probe::label)
        .field("size", &Probe::size)
        .field("offset", &Probe::offset)
        .field("colour", &Probe::colour)
        .field("mood", &Probe::mood)
        .field("mask", &Probe::mask)
        .field("target", &Probe::target)
        .field("other", &Probe::other)
        .field("spawn", &Probe::spawn)
        .field("text", &Probe::text)
        .field("palette", &Probe::palette)
        .field("numbers", &Probe::numbers)
        .field("triple", &Probe::triple)
        .field("switches", &Probe::switches)
        .field("targets", &Probe::targets)
        .field("onHit", &Probe::onHit)
        .field("curve", &Probe::curve)
        .field("lives", &Probe::lives)
        .field("limits", &Probe::limits)
        .field("stages", &Probe::stages)
        .field("runtimeState", &Probe::runtimeState, FieldFlags::RuntimeOnly)
        .method("Ping", &Probe::Ping)
        .method("Add", &Probe::Add)
        .method("Scale", &Probe::Scale)
        .method("Say", &Probe::Say)
        .method("Toggle", &Probe::Toggle)
        .method("Aim", &Probe::Aim)
        .method("Spawn", &Probe::Spawn)
        .staticField("instances", &Probe::instances)
        .staticField("shared", &Probe::shared);
    // Probe gets baseValue and Hit through its base, so they are registered once, here.
    r.component<Base>("Base").field("baseValue", &Base::baseValue).method("Hit", &Base::Hit);
    // Its pure virtual act() means it can't be constructed; a scene that lists it gets an error
    // saying it is abstract.
    r.component<Abstract>("Abstract");
}

}  // namespace probe
