/*
 * Prepares a world for a fixed view: openScene loads the scene, and poseView and bringPower then
 * change the objects it brought in. Both need that scene loaded, and they may be called in either
 * order.
 */
#include "app/LevelView.h"

#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/interactables/FuseController.h"
#include "game/player/FirstPersonController.h"

#include <glm/gtc/quaternion.hpp>

namespace nh::app {

bool openScene(World& world, content::Registry& registry, const std::string& scene, std::string& error) {
    game::ResetAllStatics();
    world.makeCurrent();
    auto& loader = content::SceneLoader::of(world);
    loader.setRegistry(registry);
    if (loader.loadScene(scene)) return true;
    error.clear();
    for (auto& e : loader.lastErrors()) error += e.toString() + "\n";
    if (error.empty()) error = "scene '" + scene + "' could not be loaded";
    return false;
}

bool poseView(World& world, const ViewPose& pose) {
    Camera* cam = Camera::main(world);
    if (!cam) return false;
    Transform& camT = cam->transform();
    // Walks up to the topmost parent, which is the camera itself when nothing holds it.
    Transform* root = &camT;
    while (root->parent()) root = root->parent();
    for (auto* c : world.findAll<game::FirstPersonController>()) c->setEnabled(false);
    const glm::quat yaw = glm::angleAxis(glm::radians(pose.yaw), glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(glm::radians(pose.pitch), glm::vec3(1, 0, 0));
    if (root != &camT) {
        root->setRotation(yaw);
        camT.setLocalRotation(pitch);
        // Done after the turns, because they move the camera. With the camera at (1, 2, 1) and the
        // eye at (4, 2, 5), the root shifts by (3, 0, 4).
        root->setPosition(root->position() + (pose.eye - camT.position()));
    } else {
        camT.setRotation(yaw * pitch);
        camT.setPosition(pose.eye);
    }
    return true;
}

bool bringPower(World& world) {
    auto boxes = world.findAll<game::FuseController>();
    for (auto* box : boxes) {
        box->fuse1Bool = box->fuse2Bool = box->fuse3Bool = box->fuse4Bool = true;
        box->isHaveElectric = true;
    }
    return !boxes.empty();
}

}  // namespace nh::app
