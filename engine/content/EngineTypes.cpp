/*
 * Fills a registry by calling each engine facility's own registration function in turn, then
 * installs the action invoker. SceneBuilder reports component names its registry lacks as unknown,
 * so a new facility's types need a call here.
 */
#include "engine/content/EngineTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/bt/BehaviourTreeTypes.h"
#include "engine/content/Registry.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace nh::content {

void registerEngineTypes(Registry& registry) {
    // Facilities' registration functions are called here as they appear.
    registerAudioTypes(registry);
    registerBehaviourTreeTypes(registry);
    registerPhysicsTypes(registry);
    registerNavTypes(registry);
    ui::registerUiTypes(registry);
    render::registerRenderTypes(registry);
    registry.installActionInvoker();
}

}  // namespace nh::content
