#pragma once
// The death sequence of the player: a catch spends a life, freezes the player,
// turns the view to the clown and splashes blood; the fall that follows ends with
// the player declared dead. The end screen respawns the player with ResetPosition.
#include "engine/core/Component.h"
#include "engine/reactive/Observable.h"
#include "engine/routines/Routine.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace nh {
class Transform;
}

namespace game {

class FirstPersonController;

class PlayerDie : public nh::Component {
public:
    nh::Ref<FirstPersonController> characterController;
    float LerpDuration = 1.f;           // seconds the fall takes
    glm::vec3 ToRotation{0.f};          // Euler degrees of the local rotation the fall tips towards
    nh::Observable<bool> isDead{false};  // true from the end of the fall until the end screen clears it
    nh::Ref<nh::SceneObject> target;    // what the view turns to
    bool isRotating = false;
    float speedRotate = 120.f;          // degrees per second
    int playerLives = 3;
    glm::vec3 originPos{0.f};
    glm::quat originQuaternion{1.f, 0.f, 0.f, 0.f};

    // Lives per difficulty mode, index 0..3.
    static constexpr int kLivesPerMode[4] = {3, 3, 2, 1};

    void onStart() override;

    void OnDie();
    // From the catch until the player is put back at the start (or the level ends).
    bool Caught() const { return caught_; }
    void ResetPosition();
    void SetLiveMode();
    // The fall; started on the shared runner by the blood screen after its last splash.
    nh::Routine ToggleDoorCoroutine_Rotation();

private:
    bool caught_ = false;
    void MyUpdate();
    // The rotation that looks at `target` horizontally from the player.
    glm::quat Target(const nh::Transform& target) const;
};

}  // namespace game
