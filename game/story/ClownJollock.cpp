/*
 * Maps the static game mode to one of three tree assets and hands it to the behaviour-tree owner
 * on the same object.
 */
#include "game/story/ClownJollock.h"

#include "engine/bt/BehaviourTreeOwner.h"
#include "game/core/StaticIndexOfJollock.h"

namespace game {

void ClownJollock::SetBehaviorTreeMode() {
    nh::bt::TreeAssetPtr chosen;
    switch (StaticIndexOfJollock::modeGame) {
        case StaticIndexOfJollock::kBaby: chosen = babyMode; break;
        case StaticIndexOfJollock::kAdult: chosen = adultMode; break;
        case StaticIndexOfJollock::kNightmare: chosen = nightmareMode; break;
        default: return;  // ghost: the scene's own tree runs
    }
    // An object without an owner component is left alone.
    if (auto* owner = getComponent<nh::BehaviourTreeOwner>()) owner->SetTree(chosen);
}

}  // namespace game
