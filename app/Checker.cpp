/*
 * Inspects content in throwaway worlds and writes what it finds to the two streams it was given.
 * checkScenes gathers the errors of all the requested scenes before printing them together on the
 * error stream, then puts a count on the output stream. listComponents walks the registry and
 * turns each type into a line of JSON, reading field defaults from instances it builds for that
 * purpose. Both methods make their own World, so neither depends on the other having run.
 */
#include "app/Checker.h"

#include "engine/content/SceneLoader.h"
#include "engine/content/ValueText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

#include <ostream>

namespace nh::app {

Checker::Checker(const content::Registry& registry, std::ostream& out, std::ostream& err)
    : registry_(registry), out_(out), err_(err) {}

int Checker::checkScenes(const std::vector<std::string>& scenes) {
    World world;
    auto& loader = content::SceneLoader::of(world);
    loader.setRegistry(registry_);
    // Loader messages would repeat the errors reported below.
    log::setConsoleOutput(false);
    std::vector<std::string> names = scenes;
    content::ContentErrors all;
    // Only an empty request reads the build's list. When the list cannot be loaded, names stays
    // empty, no scene is checked, and the errors collected in all still decide the exit status.
    if (names.empty()) {
        const auto listFile = registry_.contentRoot() / "scenes.yaml";
        auto list = content::SceneList::load(listFile, "scenes.yaml", registry_, all);
        if (list) {
            loader.setSceneList(*list);
            for (auto& e : list->scenes()) names.push_back(e.name);
        }
    }
    int checked = 0;
    for (const std::string& n : names) {
        content::ContentErrors errs;
        // A name in the scene list wins over the suffix test, so a listed scene may itself end in
        // .yaml. The length must exceed 5, so "a.yaml" is taken as a file and a bare ".yaml" is
        // not.
        if (n.size() > 5 && n.substr(n.size() - 5) == ".yaml" && !loader.sceneList().find(n))
            errs = loader.checkFile(n, n);
        else
            errs = loader.check(n);
        // Errors are appended and never merged, so a scene named twice is checked, counted and
        // reported twice.
        all.insert(all.end(), errs.begin(), errs.end());
        ++checked;
    }
    log::setConsoleOutput(true);
    for (auto& e : all) err_ << e.toString() << "\n";
    out_ << checked << " scene" << (checked == 1 ? "" : "s") << " checked, " << all.size() << " error"
         << (all.size() == 1 ? "" : "s") << "\n";
    return all.empty() ? 0 : 1;
}

namespace {

const char* kindName(content::TypeKind k) {
    switch (k) {
        case content::TypeKind::Component: return "component";
        case content::TypeKind::Asset: return "asset";
        case content::TypeKind::Record: return "record";
        case content::TypeKind::Enum: return "enum";
        case content::TypeKind::Statics: return "statics";
    }
    return "record";
}

}  // namespace

int Checker::listComponents() {
    using content::jsonQuote;
    // Defaults are read from a fresh instance on an object that never goes live.
    World world;
    Scene& scratch = world.createScene("", "", false);
    SceneObject& holder = world.createObject("defaults", nullptr, &scratch);
    for (const content::TypeInfo* t : registry_.types()) {
        std::string line = "{\"name\": " + jsonQuote(t->name) + ", \"kind\": \"" + kindName(t->kind) + "\"";
        void* instance = nullptr;
        // Holds an asset or record alive while instance points into it. A component needs no such
        // owner here, because it is added to holder, which lives in the world.
        std::shared_ptr<void> made;
        if (t->kind == content::TypeKind::Component && t->addTo) {
            try {
                instance = t->instanceOf(t->addTo(holder));
            } catch (const std::exception&) {
                // A component that throws while being added is still listed, but its fields then
                // carry no default.
                instance = nullptr;
            }
        } else if ((t->kind == content::TypeKind::Asset || t->kind == content::TypeKind::Record) && t->make) {
            made = t->make();
            instance = made.get();
        }
        if (t->kind == content::TypeKind::Enum) {
            line += ", \"values\": [";
            for (std::size_t i = 0; i < t->enumValues.size(); ++i)
                line += (i ? ", " : "") + std::string("{\"name\": ") + jsonQuote(t->enumValues[i].name) +
                        ", \"value\": " + std::to_string(t->enumValues[i].value) + "}";
            // An enum gets only its values, a statics type gets neither fields nor operations, and
            // every other kind gets both. The statics list further down is separate and appears
            // for whichever kind has entries.
            line += "]";
        } else if (t->kind != content::TypeKind::Statics) {
            line += ", \"fields\": [";
            for (std::size_t i = 0; i < t->fields.size(); ++i) {
                const content::FieldInfo& f = t->fields[i];
                line += (i ? ", " : "") + std::string("{\"name\": ") + jsonQuote(f.name) +
                        ", \"type\": " + jsonQuote(f.type->name(registry_));
                // The key is left out, not written as null, when there is no instance to read
                // from.
                if (instance) line += ", \"default\": " + content::toJson(f.type->get(f.address(instance), registry_));
                if (content::hasFlag(f.flags, content::FieldFlags::RuntimeOnly)) line += ", \"scene\": false";
                if (content::hasFlag(f.flags, content::FieldFlags::ReadOnly)) line += ", \"readOnly\": true";
                line += "}";
            }
            line += "], \"operations\": [";
            for (std::size_t i = 0; i < t->methods.size(); ++i) {
                const content::MethodInfo& m = t->methods[i];
                line += (i ? ", " : "") + std::string("{\"name\": ") + jsonQuote(m.name) + ", \"arg\": \"" +
                        content::argKindName(m.arg) + "\"}";
            }
            line += "]";
        }
        if (!t->statics.empty()) {
            line += ", \"statics\": [";
            for (std::size_t i = 0; i < t->statics.size(); ++i)
                line += (i ? ", " : "") + std::string("{\"name\": ") + jsonQuote(t->statics[i].name) +
                        ", \"type\": " + jsonQuote(t->statics[i].typeName) + "}";
            line += "]";
        }
        out_ << line << "}\n";
    }
    return 0;
}

}  // namespace nh::app
