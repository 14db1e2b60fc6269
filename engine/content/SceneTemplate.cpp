/*
 * Builds a copy of a template from the shared scene document whenever one is asked for, using a
 * new SceneBuilder that collects the errors to be logged.
 */
#include "engine/content/SceneTemplate.h"

#include "engine/content/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace nh::content {

SceneTemplate::SceneTemplate(std::shared_ptr<const SceneDocument> doc, std::string name, const Registry& registry)
    : doc_(std::move(doc)), name_(std::move(name)), registry_(&registry) {}

SceneObject* SceneTemplate::instantiate(World& world, SceneObject* parent) const {
    Scene* scene = parent ? parent->scene() : world.activeScene();
    // Without a parent or an active scene, the copy still needs a scene.
    if (!scene) scene = &world.createScene("Untitled");
    SceneBuilder builder(world, *registry_, doc_);
    SceneObject* obj = builder.buildTemplate(name_, parent, *scene);
    for (auto& e : builder.errors()) log::error("Template '{}' not instantiated: {}", name_, e.toString());
    return obj;
}

}  // namespace nh::content
