#pragma once
// Alpha fades on the world's TweenSystem: the alpha goes from its value at the
// first tween update to `target` over `seconds` of game time (call
// setUnscaled() on the result for real time). Chain onComplete(fn) for a
// completion call; kill() stops the fade where it is, without the completion.
// A fade ends silently when its image or group is destroyed.
#include "engine/tween/Tween.h"

namespace nh {
class Image;
class CanvasGroup;
class Text;
}  // namespace nh

namespace nh::ui {

Tween fadeAlpha(Image& image, float target, float seconds);
Tween fadeAlpha(CanvasGroup& group, float target, float seconds);
Tween fadeAlpha(Text& text, float target, float seconds);

}  // namespace nh::ui
