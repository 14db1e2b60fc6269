/*
 * Fills the given registry facility by facility in one fixed sequence. Two steps differ from the
 * others: registerSceneTasks takes no registry, and installActionInvoker, a call on the registry
 * itself, comes last, after the type registrations.
 */
#include "engine/EngineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/bt/BehaviourTreeTypes.h"
#include "engine/bt/scene/SceneTasks.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace nh::content {

void registerEngineTypes(Registry& registry) {
    registerAudioTypes(registry);
    registerPhysicsTypes(registry);
    render::registerRenderTypes(registry);
    ui::registerUiTypes(registry);
    registerNavTypes(registry);
    registerBehaviourTreeTypes(registry);
    bt::registerSceneTasks();
    registry.installActionInvoker();
}

}  // namespace nh::content
