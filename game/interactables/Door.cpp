// Doors.
//
// Open and close requests are taken only while the door is idle and in the
// matching state. Both movement routines run on the shared runner (guarded by
// the door, so they never touch a freed one, but they go on while its object is
// inactive) and keep their own elapsed time e:
//   - while e < LerpDuration: raise the busy flag, set the pose at t = e/LerpDuration,
//     add the frame's scaled delta and wait a frame;
//   - then: lower the busy flag and switch the box collider back on (the rotation
//     routine also runs OnOpenComplete).
// The first step shows the start pose exactly; there is no last step at t = 1, so
// the door rests one frame short of the end pose. The busy flag is raised only by
// the first step, at the runner's next pass after the request. With
// LerpPositionRotation both routines see the same frame times and finish in the
// same frame, position first.
#include "game/interactables/Door.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/math/Rotations.h"
#include "engine/math/Vectors.h"
#include "engine/nav/NavMeshDoorway.h"
#include "engine/physics/BoxCollider.h"
#include "engine/routines/RoutineScheduler.h"
#include "game/inventory/InventoryManager.h"
#include "game/screens/TextMessageControl.h"

namespace game {

void Door::onCreate() {
    _source = nh::Ref<nh::AudioSource>(getComponent<nh::AudioSource>());
    boxCollider = nh::Ref<nh::BoxCollider>(getComponent<nh::BoxCollider>());
    if (!_source) {
        auto& src = object().addComponent<nh::AudioSource>();
        src.playOnAwake = false;
        src.volume = volume;
        _source = nh::Ref<nh::AudioSource>(&src);
    }
    // The scene's own values of these two are never used.
    FromPosition = transform().localPosition();
    FromRotation = transform().localEulerAngles();
    doorway_ = nh::Ref<nh::NavMeshDoorway>(getComponent<nh::NavMeshDoorway>());
    updatePassage();
}

// Agents of the navigation mesh pass where the door is open, or where it opens for
// a tag on their arrival; a locked door never lets them through while it is closed.
void Door::updatePassage() {
    if (nh::NavMeshDoorway* d = doorway_.get())
        d->SetPassable(isOpen || (ID < 0 && (!tagTarget.empty() || !tagTargetWhenUnlocked.empty())));
}

void Door::Interact() { CheckDoorStatus(); }

void Door::CheckDoorStatus() {
    if (isOpen) {
        CloseDoor();
    } else if (ID < 0) {
        OpenDoor();
    } else if (ID == InventoryManager::CurrentItemOrNone()) {
        // Also when OpenDoor did nothing because a closing still runs: the door is
        // unlocked then and opens at the next try.
        OpenDoor();
        InventoryManager::SetRemovedItem(ID);
        ID = -1;
        updatePassage();
    } else {
        nh::AudioSource* src = _source.get();
        if (LockedSound && src && !src->isPlaying()) src->PlayOneShot(LockedSound);
        TextMessageControl::Show(messageLock, 5.f);
        OnLocked.invoke();
    }
}

void Door::OpenDoor() {
    if (isOpen || inCorutine) return;
    setColliderEnabled(false);
    isOpen = true;
    updatePassage();
    OnOpen.invoke();
    if (OpenSound)
        if (nh::AudioSource* src = _source.get()) src->PlayOneShot(OpenSound);
    startMovement(true);
}

void Door::CloseDoor() {
    if (!isOpen || inCorutine) return;
    setColliderEnabled(false);
    isOpen = false;
    updatePassage();
    OnClose.invoke();
    if (CloseSound)
        if (nh::AudioSource* src = _source.get()) src->PlayOneShot(CloseSound);
    startMovement(false);
    if (taggedInside_ > 0) nh::startShared(ReopenForTagged(), this);
}

void Door::SetDoorID(int id) {
    ID = id;
    updatePassage();
    // Unlocked with a tagged object already inside: it opens for it as on arrival.
    if (ID < 0 && !tagTargetWhenUnlocked.empty() && taggedInside_ > 0 && !isOpen)
        nh::startShared(ReopenForTagged(), this);
}

void Door::startMovement(bool opening) {
    switch (_DoorActionType) {
        case DoorActionType::Animation:
            break;
        case DoorActionType::LerpPosition:
            nh::startShared(ToggleDoorCoroutine_Position(opening), this);
            break;
        case DoorActionType::LerpRotation:
            nh::startShared(ToggleDoorCoroutine_Rotation(opening), this);
            break;
        case DoorActionType::LerpPositionRotation:
            nh::startShared(ToggleDoorCoroutine_Position(opening), this);
            nh::startShared(ToggleDoorCoroutine_Rotation(opening), this);
            break;
    }
}

void Door::setColliderEnabled(bool enabled) {
    if (nh::BoxCollider* box = boxCollider.get()) box->setEnabled(enabled);
}

nh::Routine Door::ToggleDoorCoroutine_Position(bool opening) {
    const glm::vec3 a = opening ? FromPosition : ToPosition;
    const glm::vec3 b = opening ? ToPosition : FromPosition;
    float e = 0.f;
    while (e < LerpDuration) {
        inCorutine = true;
        transform().setLocalPosition(nh::math::lerp(a, b, e / LerpDuration));
        e += world().time().deltaTime();
        co_yield nh::Wait::frame();
    }
    setColliderEnabled(true);
    inCorutine = false;
}

nh::Routine Door::ToggleDoorCoroutine_Rotation(bool opening) {
    const glm::quat a = nh::math::fromEuler(opening ? FromRotation : ToRotation);
    const glm::quat b = nh::math::fromEuler(opening ? ToRotation : FromRotation);
    float e = 0.f;
    while (e < LerpDuration) {
        inCorutine = true;
        transform().setLocalRotation(nh::math::nlerp(a, b, e / LerpDuration));
        e += world().time().deltaTime();
        co_yield nh::Wait::frame();
    }
    inCorutine = false;
    setColliderEnabled(true);
    OnOpenComplete.invoke();
}

nh::Routine Door::CloseAfterTrigger() {
    co_yield nh::Wait::gameSeconds(3.f);
    CloseDoor();
}

// A door that closed (or was closing) on a tagged object does not hear it arrive
// again while it stays inside, and its doorway counts it passable for that tag: so
// once the movement has ended, it opens for it again.
nh::Routine Door::ReopenForTagged() {
    do co_yield nh::Wait::frame();  // the movement raises the busy flag at the next pass
    while (inCorutine);
    // Still inside; with only tagTargetWhenUnlocked, a lock set meanwhile keeps it shut.
    if (isOpen || taggedInside_ <= 0 || (tagTarget.empty() && ID >= 0)) co_return;
    OpenDoor();
    nh::startShared(CloseAfterTrigger(), this);
}

// tagTarget does not consult the lock: a tagged arrival opens a locked door too, and
// ID stays. tagTargetWhenUnlocked opens only a door that is not locked. Arrivals
// with either tag are counted whatever the lock, so that their leaves match.
bool Door::tagged(const nh::Component& otherCollider) const {
    const nh::SceneObject& o = otherCollider.object();
    return (!tagTarget.empty() && o.compareTag(tagTarget)) ||
           (!tagTargetWhenUnlocked.empty() && o.compareTag(tagTargetWhenUnlocked));
}

bool Door::opensForTagged(const nh::Component& otherCollider) const {
    return (!tagTarget.empty() && otherCollider.object().compareTag(tagTarget)) || (ID < 0 && tagged(otherCollider));
}

void Door::onTriggerEnter(nh::Component& otherCollider) {
    if (!tagged(otherCollider)) return;
    ++taggedInside_;
    if (isOpen || !opensForTagged(otherCollider)) return;
    OpenDoor();
    nh::startShared(CloseAfterTrigger(), this);
    if (!isOpen) nh::startShared(ReopenForTagged(), this);  // a closing still runs
}

void Door::onTriggerExit(nh::Component& otherCollider) {
    if (taggedInside_ > 0 && tagged(otherCollider)) --taggedInside_;
}

}  // namespace game
