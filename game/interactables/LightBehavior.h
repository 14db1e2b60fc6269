#pragma once
// A light that follows the fuse box's power: dark until the power comes on, lit
// from the same frame on. Its optional sphere (a bulb or halo) goes with it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nh {
class Light;
}

namespace game {

class FuseController;

class LightBehavior : public nh::Component {
public:
    nh::Ref<nh::Light> lightComponent;     // the light on this object; may be missing
    nh::Ref<nh::SceneObject> sphere;       // optional
    nh::Ref<FuseController> fuseController;

    void onCreate() override;
    void onStart() override;

private:
    void apply(bool powered);
};

}  // namespace game
