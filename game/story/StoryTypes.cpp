// Registers this folder's component types for scene files, and the clown's tasks
// with the behaviour-tree runtime.
#include "engine/reflect/ActionListCodecs.h"
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTypes.h"
#include "game/story/ClownAnimation.h"
#include "game/story/ClownJollock.h"
#include "game/story/ClownTasks.h"
#include "game/story/CryingGirlPic.h"
#include "game/story/CryingRoom.h"
#include "game/story/EventTrig.h"
#include "game/story/HorridSpider.h"
#include "game/story/Lunetta.h"
#include "game/story/OnSaveFriendSuccess.h"
#include "game/story/PortalCamera.h"
#include "game/story/PortalTeleporter.h"
#include "game/story/PortalTextureSetup.h"
#include "game/story/RandomActivateAnim.h"
#include "game/story/Rat.h"
#include "game/story/SetPositionTrigger.h"
#include "game/story/SpawnClown.h"

namespace game {

// Each chain pairs string names with member pointers, so a C++ member can be renamed here while
// the name that scene data uses stays the same. Private state and helpers are left out.
void registerStoryTypes(nh::content::Registry& r) {
    // The tasks go to the behaviour-tree registry, not to r, and a repeated call adds nothing.
    registerClownTasks();
    r.component<ClownAnimation>("ClownAnimation")
        .field("head", &ClownAnimation::head)
        .field("body", &ClownAnimation::body)
        .field("leftArm", &ClownAnimation::leftArm)
        .field("rightArm", &ClownAnimation::rightArm)
        .field("leftLeg", &ClownAnimation::leftLeg)
        .field("rightLeg", &ClownAnimation::rightLeg)
        .field("strideLength", &ClownAnimation::strideLength)
        .field("lookDistance", &ClownAnimation::lookDistance)
        .field("reach", &ClownAnimation::reach);
    // onCreate already picks the tree; the registered method lets it be picked again by name after
    // the mode changes.
    r.component<ClownJollock>("ClownJollock")
        .field("babyMode", &ClownJollock::babyMode)
        .field("adultMode", &ClownJollock::adultMode)
        .field("nightmareMode", &ClownJollock::nightmareMode)
        .method("SetBehaviorTreeMode", &ClownJollock::SetBehaviorTreeMode);
    // A tempClown wired in the scene counts as the previous clown, so the first spawn that finds a
    // slot destroys it. positionSpawns shrinks as slots are used.
    r.component<SpawnClown>("SpawnClown")
        .field("clownPrefab", &SpawnClown::clownPrefab)
        .field("positionSpawns", &SpawnClown::positionSpawns)
        .field("tempClown", &SpawnClown::tempClown)
        .method("SpawnPrefabClown", &SpawnClown::SpawnPrefabClown);
    // Counting goes on from the scene's tempCount and the release needs an exact 3: a start value
    // of 2 releases on the first step, while a start value of 3 goes to 4 and does not release.
    r.component<CryingGirlPic>("CryingGirlPic")
        .field("tempCount", &CryingGirlPic::tempCount)
        .field("picCry", &CryingGirlPic::picCry)
        .field("releasePic", &CryingGirlPic::releasePic)
        .field("deactivateObj", &CryingGirlPic::deactivateObj)
        .field("activateObj", &CryingGirlPic::activateObj)
        .field("timeDelay", &CryingGirlPic::timeDelay)
        .field("fires", &CryingGirlPic::fires)
        .field("release", &CryingGirlPic::release)
        .method("IncreaseCount", &CryingGirlPic::IncreaseCount);
    r.component<CryingRoom>("CryingRoom").method("DestroyCryingRoom", &CryingRoom::DestroyCryingRoom);
    // Only the reporting entry point is registered; the delayed destruction is private and follows
    // from it.
    r.component<Lunetta>("Lunetta").method("DestroyLunetta", &Lunetta::DestroyLunetta);
    r.component<OnSaveFriendSuccess>("OnSaveFriendSuccess")
        .method("OnSaveLunetta", &OnSaveFriendSuccess::OnSaveLunetta);
    // After RemoveInteractComponent the object is still there, so DestroySpider can follow it.
    r.component<HorridSpider>("HorridSpider")
        .method("DestroySpider", &HorridSpider::DestroySpider)
        .method("RemoveInteractComponent", &HorridSpider::RemoveInteractComponent);
    // time is read when ActivateTriggerBox is called, so it has to be set before that.
    r.component<Rat>("Rat").field("time", &Rat::time).method("ActivateTriggerBox", &Rat::ActivateTriggerBox);
    // Of these, maxTime is the one to set in a scene: onStart overwrites timeDelay with a random
    // value and animator with the object's own.
    r.component<RandomActivateAnim>("RandomActivateAnim")
        .field("maxTime", &RandomActivateAnim::maxTime)
        .field("timeDelay", &RandomActivateAnim::timeDelay)
        .field("animator", &RandomActivateAnim::animator);
    // The time the light stays off is a compile-time constant and has no field here.
    r.component<SetPositionTrigger>("SetPositionTrigger").field("targetPos", &SetPositionTrigger::targetPos);
    // tagPlayer filters the exit alone; changing it does not limit who sets off OnEnter.
    r.component<EventTrig>("EventTrig")
        .field("OnEnter", &EventTrig::OnEnter)
        .field("OnExit", &EventTrig::OnExit)
        .field("tagPlayer", &EventTrig::tagPlayer);
    // All three references must be set, or the camera does not follow.
    r.component<PortalCamera>("PortalCamera")
        .field("playerCamera", &PortalCamera::playerCamera)
        .field("portal", &PortalCamera::portal)
        .field("otherPortal", &PortalCamera::otherPortal);
    // player is a fallback for a scene without PlayerDie. With reciever unset, a crossing moves
    // nobody.
    r.component<PortalTeleporter>("PortalTeleporter")
        .field("player", &PortalTeleporter::player)
        .field("reciever", &PortalTeleporter::reciever)
        .field("playerIsOverlapping", &PortalTeleporter::playerIsOverlapping)
        .field("OnTransport", &PortalTeleporter::OnTransport);
    // The class has no start hook, so the camera gets its texture only once CreateTexture is
    // called.
    r.component<PortalTextureSetup>("PortalTextureSetup")
        .field("cameraA", &PortalTextureSetup::cameraA)
        .field("cameraMatA", &PortalTextureSetup::cameraMatA)
        .method("CreateTexture", &PortalTextureSetup::CreateTexture)
        .method("DestroyTexture", &PortalTextureSetup::DestroyTexture);
}

}  // namespace game
