#pragma once
// Moves the clown's limbs in code: legs and arms swing with his speed over the
// ground (farther and faster as he runs), his body breathes while he stands,
// his head turns toward the player while he can see him, and he lunges with
// both arms when the player is within reach. The parts are pivots: a limb
// turns about its object's origin (hip, shoulder, neck).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

class ClownAnimation : public nh::Component {
public:
    nh::Ref<nh::SceneObject> head;
    nh::Ref<nh::SceneObject> body;
    nh::Ref<nh::SceneObject> leftArm;
    nh::Ref<nh::SceneObject> rightArm;
    nh::Ref<nh::SceneObject> leftLeg;
    nh::Ref<nh::SceneObject> rightLeg;
    float strideLength = 1.2f;  // metres per full step cycle
    float lookDistance = 12.f;  // he turns his head to a player he sees within this
    float reach = 1.4f;         // the lunge starts when the player is this close

    void onStart() override;
    void onUpdate() override;

    float speed() const { return speed_; }
    float lunge() const { return lunge_; }
    float headYaw() const { return headYaw_; }

private:
    struct Rest {
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 scale{1.f};
    };
    Rest rest_[6];
    glm::vec3 last_{0.f};
    bool started_ = false;
    float speed_ = 0.f, phase_ = 0.f, lunge_ = 0.f, headYaw_ = 0.f, breath_ = 0.f;
};

}  // namespace game
