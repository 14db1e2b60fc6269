#pragma once
// A hiding place: a trigger volume and a camera that looks out from inside. While
// the player stands in the volume the hide button shows; while the player hides
// there, this place's camera is on.
#include "engine/core/Component.h"
#include "engine/reactive/Observable.h"

#include <string>

namespace game {

class HidingObject : public nh::Component {
public:
    nh::Ref<nh::SceneObject> hideCamera;
    // True while the player stands in any hiding volume (the last trigger event of
    // any place decides). Created once for the run; scene loads leave it alone.
    static inline nh::Observable<bool> hideable{false};
    bool hide = false;  // the player is inside this place's volume
    std::string playerTag = "Player";

    void onStart() override;
    void onTriggerEnter(nh::Component& otherCollider) override;
    void onTriggerExit(nh::Component& otherCollider) override;

    // False again without telling anyone (tests, start of a scenario).
    static void ResetStatics() { hideable.setSilently(false); }

private:
    void SwitchCamera(bool b);
};

}  // namespace game
