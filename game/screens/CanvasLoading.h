#pragma once
// The level's full-screen fade panel, on a canvas of its own that is enabled only
// while it fades or holds the screen black. TransitionIn fades to black and then
// calls back; TransitionOut shows black, holds a second and fades back out.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace nh {
class Image;
}

namespace game {

class CanvasLoading : public nh::Component {
public:
    static constexpr float kFadeSeconds = 3.f;
    static constexpr float kHoldSeconds = 1.f;

    nh::Ref<nh::Image> loadingPanel;
    nh::Color white{0.f, 0.f, 0.f, 0.f};  // start of a fade to black
    nh::Color black{0.f, 0.f, 0.f, 1.f};  // start of a fade from black

    void onStart() override { TransitionOut(); }

    void TransitionIn(std::function<void()> callback = {});
    void TransitionOut();

private:
    void Transition();
    void setCanvas(bool on);
    nh::Tween fade_;
};

}  // namespace game
