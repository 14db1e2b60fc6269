/*
 * Turns physics trigger events into scene-wired action lists.
 */
#include "game/story/EventTrig.h"

#include "engine/render/MeshRenderer.h"

namespace game {

void EventTrig::onStart() {
    if (auto* mesh = getComponent<nh::MeshRenderer>()) mesh->setEnabled(false);
}

// The actions run before the object goes inactive; unlike the exit, no tag is checked.
void EventTrig::onTriggerEnter(nh::Component&) {
    OnEnter.invoke();
    object().setActive(false);
}

void EventTrig::onTriggerExit(nh::Component& otherCollider) {
    if (otherCollider.object().compareTag(tagPlayer)) OnExit.invoke();
}

}  // namespace game
