#pragma once
// A blood pool on the floor: it spreads, its depth effect fades, and (optionally)
// it fades out and removes its object once it has almost stopped spreading. It
// drives float properties of its renderer's own material instance, so pools
// never affect each other.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace nh {
class Renderer;
}

namespace game {

class BloodPoolControl : public nh::Component {
public:
    nh::Ref<nh::Renderer> rend;        // the renderer on this object, taken when it starts
    float size = 0.f;                  // replaced at start by "_MeshScale"
    float spreadRate = 4.f;            // growth of size per second
    float spreadDecay = 0.1f;          // decrease of spreadRate per second
    bool fadeAndDestory = true;
    float fadeSpeed = 0.0025f;         // increase of fadeAmount per second
    float fadeAmount = 0.f;            // replaced at start by "_Fade"
    float depth1 = 0.f;                // "_Depth1" at start
    float depth2 = 0.f;                // "_Depth2" at start
    float DepthFXAmount = 1.f;         // factor on both depths; decays to 0
    float DepthFXFadeRate = 0.01f;     // decrease of DepthFXAmount per second

    void onStart() override;
    void onUpdate() override;

private:
    nh::MaterialRef mat_;  // empty: idle (no renderer or material; warned once)
};

}  // namespace game
