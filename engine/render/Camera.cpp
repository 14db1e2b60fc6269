/*
 * Chooses cameras by scanning the world on each call, with no cached result to keep up to date.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"

#include <algorithm>

namespace nh {

void Camera::setTargetTexture(RenderTextureRef texture) {
    if (texture && !texture->created()) texture->create();
    target_ = std::move(texture);
}

Camera* Camera::main(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.findAll<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->object().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras(const World& world) {
    std::vector<Camera*> out;
    for (Camera* c : world.findAll<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The stable sort keeps findAll's order for equal depths: depths 1, 0, 1 give the second
    // camera, then the first, then the third.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace nh
