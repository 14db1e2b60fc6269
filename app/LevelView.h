#pragma once
// A fixed look at a scene for screenshots and frame-rate runs: the scene loaded
// from the build's list, the player put at a pose with its controller stopped so
// that nothing moves the view, and optionally the power on.
#include <glm/glm.hpp>

#include <string>

namespace nh {
class World;
namespace content {
class Registry;
}
}  // namespace nh

namespace nh::app {

struct ViewPose {
    glm::vec3 eye{0.f};   // the camera's place in the world
    float yaw = 0.f;      // degrees about y, 0 looks along +z
    float pitch = 0.f;    // degrees, positive looks down
};

// Loads `scene` of the build's list into `world`; false with the errors in `error`.
bool openScene(World& world, content::Registry& registry, const std::string& scene, std::string& error);
// Puts the main camera at the pose: the player object (the camera's root) is
// moved and turned, the camera tilted, and the player's controller switched off.
// False when the scene has no main camera.
bool poseView(World& world, const ViewPose& pose);
// Fills the fuse box, as four fuses put in would; false when the scene has none.
bool bringPower(World& world);

}  // namespace nh::app
