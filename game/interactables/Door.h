#pragma once
// A door of the house. It opens and closes by interpolating its local position,
// rotation or both on the shared routine runner (or leaves the movement to the
// scene's actions), ignores requests while it moves, can be locked to one item
// kind and can open for tagged objects entering its trigger, closing 3 s later
// (and opening again when it has closed on a tagged object still inside).
// A NavMeshDoorway on the door's object follows it: passable while the door is
// open, or closed but unlocked with a tag that its trigger opens for (tagTarget, or
// tagTargetWhenUnlocked, which a locked door ignores until its lock is open).
// Movement details are described at the top of Door.cpp.
#include "engine/audio/AudioClip.h"
#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "game/interactables/DoorActionType.h"
#include "game/player/IInteractable.h"

#include <glm/glm.hpp>

#include <string>

namespace nh {
class AudioSource;
class BoxCollider;
class NavMeshDoorway;
}  // namespace nh

namespace game {

class Door : public nh::Component, public IInteractable {
public:
    DoorActionType _DoorActionType = DoorActionType::Animation;
    float LerpDuration = 1.f;          // seconds per movement
    glm::vec3 FromRotation{0.f};       // taken from the door's own pose when created
    glm::vec3 ToRotation{0.f};         // open local rotation, Euler degrees
    glm::vec3 FromPosition{0.f};       // taken from the door's own pose when created
    glm::vec3 ToPosition{0.f};         // open local position
    nh::ClipRef OpenSound;
    nh::ClipRef CloseSound;
    nh::ClipRef LockedSound;
    bool isOpen = false;
    nh::ActionList OnOpen;
    nh::ActionList OnClose;
    nh::ActionList OnLocked;
    nh::ActionList OnOpenComplete;     // after every rotation movement
    int ID = -1;                       // the item that unlocks the door; -1: not locked
    std::string tagTarget;             // arrivals with this tag open the door; empty: none
    std::string tagTargetWhenUnlocked; // the same, but only while the door is unlocked
    float volume = 1.f;                // of the source the door adds when it has none
    std::string messageLock = "The door is locked";

    void onCreate() override;
    void onTriggerEnter(nh::Component& otherCollider) override;
    void onTriggerExit(nh::Component& otherCollider) override;

    void Interact() override;
    void OpenDoor();
    void CloseDoor();
    void SetDoorID(int id);

    bool busy() const { return inCorutine; }
    nh::AudioSource* source() const { return _source.get(); }
    nh::BoxCollider* collider() const { return boxCollider.get(); }

private:
    void CheckDoorStatus();
    void startMovement(bool opening);
    void setColliderEnabled(bool enabled);
    void updatePassage();
    nh::Routine ToggleDoorCoroutine_Position(bool opening);
    nh::Routine ToggleDoorCoroutine_Rotation(bool opening);
    nh::Routine CloseAfterTrigger();
    nh::Routine ReopenForTagged();
    bool tagged(const nh::Component& otherCollider) const;
    bool opensForTagged(const nh::Component& otherCollider) const;

    friend struct InteractablesRegistration;  // registers inCorutine read-only
    bool inCorutine = false;  // a movement routine is taking steps
    nh::Ref<nh::AudioSource> _source;
    nh::Ref<nh::BoxCollider> boxCollider;
    nh::Ref<nh::NavMeshDoorway> doorway_;
    int taggedInside_ = 0;  // enters minus leaves of colliders with a tag it opens for
};

}  // namespace game
