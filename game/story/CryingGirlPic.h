#pragma once
// The first mission: scene-wired steps are counted, and the third releases the
// crying girl's soul (the picture changes, the fires come on, the release actions
// run, the mission is reported). After timeDelay a reward swaps one set of
// objects for another. Further steps do nothing.
#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

#include <vector>

namespace nh {
class MeshRenderer;
}

namespace game {

class CryingGirlPic : public nh::Component {
public:
    static constexpr int kStepsToRelease = 3;

    int tempCount = 0;
    nh::Ref<nh::MeshRenderer> picCry;
    nh::Ref<nh::MeshRenderer> releasePic;
    std::vector<nh::Ref<nh::SceneObject>> deactivateObj;  // destroyed by the reward
    std::vector<nh::Ref<nh::SceneObject>> activateObj;    // activated by the reward
    float timeDelay = 3.f;
    std::vector<nh::Ref<nh::SceneObject>> fires;
    nh::ActionList release;

    void IncreaseCount();

private:
    void ReleaseSoul();
    static nh::Routine Reward(float delay, std::vector<nh::Ref<nh::SceneObject>> toDestroy,
                              std::vector<nh::Ref<nh::SceneObject>> toActivate);
};

}  // namespace game
