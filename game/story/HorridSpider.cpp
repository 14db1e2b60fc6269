/*
 * Destroys the whole object or one component.
 */
#include "game/story/HorridSpider.h"

#include "engine/core/World.h"
#include "game/interactables/InteractableObject.h"

namespace game {

void HorridSpider::DestroySpider() { world().destroy(object()); }

// Only the component is destroyed, so its object stays; with none found nothing happens.
void HorridSpider::RemoveInteractComponent() {
    if (auto* io = object().getComponentInChildren<InteractableObject>()) world().destroy(*io);
}

}  // namespace game
