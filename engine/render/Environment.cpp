/*
 * Copies the scene's fog and ambient values into RenderSettings, raising a negative density to
 * zero.
 */
#include "engine/render/Environment.h"

#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace nh {

void Environment::onCreate() {
    auto& s = world().system<RenderSettings>();
    s.fogColor = fogColor;
    s.fogDensity = std::max(0.f, fogDensity);
    s.ambientLight = ambientLight;
    // False leaves fog as it already is.
    if (fog) s.setFog(true);
}

}  // namespace nh
