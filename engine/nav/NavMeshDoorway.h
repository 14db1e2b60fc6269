#pragma once
// Marks a doorway for the world's navigation mesh: the mesh's polygons inside its
// box are walked through only while `passable` is true. The box (centre and size in
// the object's frame) stays where the object stood when the doorway was created, so
// a door that turns on its hinge can carry its own doorway. A door (or anything
// else) switches it with SetPassable; agents plan their way again when it changes.
// The mesh itself is built once; passing and blocking only change the polygons' flags.
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace nh {

class NavMeshDoorway : public Component {
public:
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};
    bool passable = true;

    void SetPassable(bool value);

    // The box in the world, as taken when the doorway was created.
    const glm::vec3& worldCenter() const { return worldCenter_; }
    const glm::vec3& worldHalfExtents() const { return worldHalfExtents_; }
    const glm::quat& worldRotation() const { return worldRotation_; }

    void onCreate() override;

private:
    glm::vec3 worldCenter_{0.f};
    glm::vec3 worldHalfExtents_{0.5f};
    glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace nh
