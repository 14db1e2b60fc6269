#pragma once
// A blood streak on a wall: it runs down once (its run advances per frame), then
// dries and fades, and finally removes the streak's root (its parent object). It
// drives float properties of its renderer's own material instance.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace nh {
class Renderer;
}

namespace game {

class WallDripper : public nh::Component {
public:
    nh::Ref<nh::Renderer> rend;        // the renderer on this object, taken when it starts
    float bloodDryAmount = 0.f;        // 0 wet ... 1 dry
    float autoDrySpeed = 0.1f;         // increase of bloodDryAmount per second
    float dripSpeed = 1.f;             // degrees per frame of the run; jittered by +-0.01 at start
    float yOffsetStartValue = -1.f;    // "_YOffset" at the start of the run
    float yOffsetEndValue = -0.05f;    // "_YOffset" at the end of the run
    float fadeSpeed = 0.01f;           // increase of fadeAmount per second
    bool makeBloodDry = false;         // the run has ended: dry and fade from now on
    float speedArc = 0.f;              // the run-down angle in degrees, 0 ... 90
    float fadeAmount = 0.f;            // 0 ... 1

    void onStart() override;
    void onUpdate() override;

private:
    nh::MaterialRef mat_;  // empty: idle (no renderer or material; warned once)
};

}  // namespace game
