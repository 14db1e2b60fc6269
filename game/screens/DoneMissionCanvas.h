#pragma once
// The mission-complete screen: a scene-wired Fade shows it 3 s later, fading in
// over fadeTime; it then stays.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace nh {
class Canvas;
class CanvasGroup;
}  // namespace nh

namespace game {

class DoneMissionCanvas : public nh::Component {
public:
    static constexpr float kDelay = 3.f;
    nh::Ref<nh::Canvas> canvas;
    nh::Ref<nh::CanvasGroup> canvasGroup;
    int idSFX = 0;  // not used by the code
    float fadeTime = 0.f;

    void onStart() override;
    void Fade();

private:
    nh::Routine FadeIn();
};

}  // namespace game
