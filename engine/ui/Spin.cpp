/*
 * Advances an image's rotation by unscaled time, with fmod keeping the angle under a full turn.
 */
#include "engine/ui/Spin.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace nh {

void Spin::onUpdate() {
    if (auto* image = getComponent<Image>())
        image->rotation = std::fmod(image->rotation + speed * world().time().unscaledDeltaTime(), 360.f);
}

}  // namespace nh
