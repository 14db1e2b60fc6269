// Registers this folder's component types for scene files.
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/CurveCodecs.h"
#include "engine/reflect/RecordCodecs.h"
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/GameController.h"
#include "game/player/CurveControlledBob.h"
#include "game/player/FOVKick.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FixedTouchField.h"
#include "game/player/HidingObject.h"
#include "game/player/JoyStickHelper.h"
#include "game/player/KillerClown.h"
#include "game/player/LerpControlledBob.h"
#include "game/player/ListBloodImage.h"
#include "game/player/MouseLook.h"
#include "game/player/PlayerDie.h"
#include "game/player/PlayerHide.h"
#include "game/player/PlayerInteract.h"
#include "game/player/PlayerSettingLayer.h"
#include "game/player/PlayerSettingMode.h"
#include "game/player/UIManager.h"
#include "game/player/CursorCapture.h"
#include "game/player/GameScreenHud.h"

namespace game {

// Ties the quoted names to C++ types and members, so that scene files can refer to them as text.
// The strings are the contract with the scenes: a C++ member can be renamed as long as its string
// stays, while a changed string no longer matches the scenes that use it. Calling this only fills
// the registry and sets two scripting hooks; no component is created.
void registerPlayerTypes(nh::content::Registry& r) {
    using nh::content::ArgKind;
    using nh::content::FieldFlags;
    // Marks what the components find or work out while running: references looked up at start,
    // such as PlayerInteract::cam, and progress, such as PlayerDie::isRotating. Fields without it,
    // such as LerpDuration, are settings. When adding a field, decide first which of the two it
    // is.
    constexpr FieldFlags kState = FieldFlags::RuntimeOnly;

    // Interaction ray and buttons.
    r.component<PlayerInteract>("PlayerInteract")
        .field("cam", &PlayerInteract::cam, kState)
        .field("lengthRaycastCamera", &PlayerInteract::lengthRaycastCamera)
        .field("layerMask", &PlayerInteract::layerMask)
        .field("UIManager", &PlayerInteract::UIManager, kState)
        .field("interactObject", &PlayerInteract::interactObject, nh::content::FieldFlags::ReadOnly);
    r.component<GameScreenHud>("GameScreenHud")
        .field("controls", &GameScreenHud::controls)
        .field("hideButton", &GameScreenHud::hideButton)
        .field("fuseCounter", &GameScreenHud::fuseCounter)
        .field("fuseTotal", &GameScreenHud::fuseTotal)
        .field("hideLabel", &GameScreenHud::hideLabel)
        .field("leaveLabel", &GameScreenHud::leaveLabel);
    r.component<CursorCapture>("CursorCapture").field("screens", &CursorCapture::screens);
    // The buttons, the label and the transition image must come from the scene, because UIManager
    // does not search for them. It looks up playerInteract and gameController itself in onCreate,
    // and again in onStart if they are still empty, hence kState. The click handlers are private
    // and not registered; they are reached through onClick.
    r.component<UIManager>("UIManager")
        .field("interactButton", &UIManager::interactButton)
        .field("hideButton", &UIManager::hideButton)
        .field("nameObjectText", &UIManager::nameObjectText)
        .field("settingButton", &UIManager::settingButton)
        .field("playerInteract", &UIManager::playerInteract, kState)
        .field("gameController", &UIManager::gameController, kState)
        .field("transition", &UIManager::transition)
        .method("ShowTextName", &UIManager::ShowTextName)
        .method("SetActiveInteractButton", &UIManager::SetActiveInteractButton);

    // Movement and touch look.
    r.component<FixedTouchField>("FixedTouchField")
        .field("TouchDist", &FixedTouchField::TouchDist, kState)
        .field("PointerOld", &FixedTouchField::PointerOld, kState)
        .field("PointerId", &FixedTouchField::PointerId, kState)
        .field("Pressed", &FixedTouchField::Pressed, kState);
    // Field names here match type names, FixedTouchField for one. The qualified member pointer
    // selects the field, not the type.
    r.component<JoyStickHelper>("JoyStickHelper")
        .field("FixedJoystick", &JoyStickHelper::FixedJoystick, kState)
        .field("FixedTouchField", &JoyStickHelper::FixedTouchField, kState)
        .field("FirstPersonController", &JoyStickHelper::FirstPersonController, kState);
    // A record, not a component: it is a value held inside FirstPersonController as m_MouseLook
    // and has no scene object of its own. The two sensitivities are static, so one value serves
    // all instances, and setting it through one of them changes it for the others too.
    r.record<MouseLook>("MouseLook")
        .staticField("XSensitivity", &MouseLook::XSensitivity)
        .staticField("YSensitivity", &MouseLook::YSensitivity)
        .field("clampVerticalRotation", &MouseLook::clampVerticalRotation)
        .field("MinimumX", &MouseLook::MinimumX)
        .field("MaximumX", &MouseLook::MaximumX)
        .field("smooth", &MouseLook::smooth)
        .field("smoothTime", &MouseLook::smoothTime)
        .field("lockCursor", &MouseLook::lockCursor)
        .field("m_cursorIsLocked", &MouseLook::m_cursorIsLocked, kState)
        .field("LookMouse", &MouseLook::LookMouse, kState);
    r.record<CurveControlledBob>("CurveControlledBob")
        .field("HorizontalBobRange", &CurveControlledBob::HorizontalBobRange)
        .field("VerticalBobRange", &CurveControlledBob::VerticalBobRange)
        .field("Bobcurve", &CurveControlledBob::Bobcurve)
        .field("VerticaltoHorizontalRatio", &CurveControlledBob::VerticaltoHorizontalRatio);
    // Duration and amount are tuned in the scene; m_Offset changes while the bob runs and is
    // therefore state.
    r.record<LerpControlledBob>("LerpControlledBob")
        .field("BobDuration", &LerpControlledBob::BobDuration)
        .field("BobAmount", &LerpControlledBob::BobAmount)
        .field("m_Offset", &LerpControlledBob::m_Offset, kState);
    // Camera and originalFov are filled in at run time, so only the increase, the two durations
    // and the curve are settings.
    r.record<FOVKick>("FOVKick")
        .field("Camera", &FOVKick::Camera, kState)
        .field("originalFov", &FOVKick::originalFov, kState)
        .field("FOVIncrease", &FOVKick::FOVIncrease)
        .field("TimeToIncrease", &FOVKick::TimeToIncrease)
        .field("TimeToDecrease", &FOVKick::TimeToDecrease)
        .field("IncreaseCurve", &FOVKick::IncreaseCurve);
    using FPC = FirstPersonController;
    // Speeds, forces, step lengths and sounds are settings, while input, movement direction, jump
    // and ground flags, step progress and the component references are state. m_IsWalking is state
    // as well, although it stands among the speeds. The look is a nested record, so its own
    // members are described by the MouseLook entry above and not repeated here.
    r.component<FPC>("FirstPersonController")
        .field("m_IsWalking", &FPC::m_IsWalking, kState)
        .field("m_WalkSpeed", &FPC::m_WalkSpeed)
        .field("m_RunSpeed", &FPC::m_RunSpeed)
        .field("m_RunstepLenghten", &FPC::m_RunstepLenghten)
        .field("m_JumpSpeed", &FPC::m_JumpSpeed)
        .field("m_StickToGroundForce", &FPC::m_StickToGroundForce)
        .field("m_GravityMultiplier", &FPC::m_GravityMultiplier)
        .field("m_MouseLook", &FPC::m_MouseLook)
        .field("m_UseFovKick", &FPC::m_UseFovKick)
        .field("m_FovKick", &FPC::m_FovKick)
        .field("m_UseHeadBob", &FPC::m_UseHeadBob)
        .field("m_HeadBob", &FPC::m_HeadBob)
        .field("m_JumpBob", &FPC::m_JumpBob)
        .field("m_StepInterval", &FPC::m_StepInterval)
        .field("m_FootstepSounds", &FPC::m_FootstepSounds)
        .field("m_JumpSound", &FPC::m_JumpSound)
        .field("m_LandSound", &FPC::m_LandSound)
        .field("m_Camera", &FPC::m_Camera, kState)
        .field("m_Jump", &FPC::m_Jump, kState)
        .field("m_Input", &FPC::m_Input, kState)
        .field("m_MoveDir", &FPC::m_MoveDir, kState)
        .field("m_CharacterController", &FPC::m_CharacterController, kState)
        .field("m_PreviouslyGrounded", &FPC::m_PreviouslyGrounded, kState)
        .field("m_OriginalCameraPosition", &FPC::m_OriginalCameraPosition, kState)
        .field("m_StepCycle", &FPC::m_StepCycle, kState)
        .field("m_NextStep", &FPC::m_NextStep, kState)
        .field("m_Jumping", &FPC::m_Jumping, kState)
        .field("m_AudioSource", &FPC::m_AudioSource, kState)
        .field("RunAxis", &FPC::RunAxis, kState);

    // Hiding.
    r.component<HidingObject>("HidingObject")
        .field("hideCamera", &HidingObject::hideCamera)
        .field("hide", &HidingObject::hide, kState)
        .field("playerTag", &HidingObject::playerTag)
        .staticField("hideable", &HidingObject::hideable);
    // These references carry no kState, unlike the camera of PlayerInteract, because
    // PlayerHide::onStart searches only for those that are still empty. A reference set in the
    // scene therefore wins over the search.
    r.component<PlayerHide>("PlayerHide")
        .field("mainCamera", &PlayerHide::mainCamera)
        .field("flashLight", &PlayerHide::flashLight)
        .field("personController", &PlayerHide::personController)
        .method("Subscribe", &PlayerHide::Subscribe)
        .method("Hide", &PlayerHide::Hide)
        .method("Normal", &PlayerHide::Normal);
    // Set takes a PlayerState, so it is wrapped in a lambda that accepts a generic value, declared
    // as an integer, and converts it.
    r.component<PlayerSettingLayer>("PlayerSettingLayer")
        .field("target", &PlayerSettingLayer::target)
        .field("nothing", &PlayerSettingLayer::nothing)
        .method("Set", ArgKind::Int, [](PlayerSettingLayer& c, const nh::Value& v) {
            // The number is compared instead of cast: the value of Hiding gives Hiding and any
            // other number gives Normal, so a scene cannot pass in a value outside the enum. Two
            // results are enough, since Set only tells hiding from the rest.
            c.Set(v.asInt() == int(PlayerState::Hiding) ? PlayerState::Hiding : PlayerState::Normal);
        });
    // The component already runs this check in its own onStart; the registered name lets a scene
    // run it again, for instance after the mode has changed.
    r.component<PlayerSettingMode>("PlayerSettingMode").method("SetLayerMode", &PlayerSettingMode::SetLayerMode);

    // Death.
    r.component<PlayerDie>("PlayerDie")
        .field("characterController", &PlayerDie::characterController, kState)
        .field("LerpDuration", &PlayerDie::LerpDuration)
        .field("ToRotation", &PlayerDie::ToRotation)
        .field("isDead", &PlayerDie::isDead, kState)
        .field("target", &PlayerDie::target, kState)
        .field("isRotating", &PlayerDie::isRotating, kState)
        .field("speedRotate", &PlayerDie::speedRotate)
        .field("playerLives", &PlayerDie::playerLives)
        .field("originPos", &PlayerDie::originPos, kState)
        .method("OnDie", &PlayerDie::OnDie)
        .method("ResetPosition", &PlayerDie::ResetPosition)
        .method("SetLiveMode", &PlayerDie::SetLiveMode)
        // Called from a scene, the fall runs on the shared runner as the blood screen runs it.
        .method("ToggleDoorCoroutine_Rotation", ArgKind::None, [](PlayerDie& c, const nh::Value&) {
            // The method returns a routine, and the fall advances only while a runner steps it, so
            // a plain method binding would not do here. The component is passed along with the
            // routine it belongs to.
            c.world().system<nh::RoutineScheduler>().startShared(c.ToggleDoorCoroutine_Rotation(), &c);
        });
    // Registered without fields or methods: a scene can attach it by name but has nothing to set
    // or call on it.
    r.component<KillerClown>("KillerClown");
    // Only audioSource is runtime state here; the other registered fields are settings. OnHit and
    // ResetBlood can be called by name.
    r.component<ListBloodImage>("ListBloodImage")
        .field("bloodList", &ListBloodImage::bloodList)
        .field("a", &ListBloodImage::a)
        .field("b", &ListBloodImage::b)
        .field("c", &ListBloodImage::c)
        .field("slashEffect", &ListBloodImage::slashEffect)
        .field("slashEffect2", &ListBloodImage::slashEffect2)
        .field("audioSource", &ListBloodImage::audioSource, kState)
        .method("OnHit", &ListBloodImage::OnHit)
        .method("ResetBlood", &ListBloodImage::ResetBlood);

    // A scripted turn (a scenario's `face`) starts the first-person look again from the
    // new pose, or the look would turn the player back on its next step.
    r.scriptingHooks().resetLook = [](nh::SceneObject& player) {
        // The object passed in may lack a controller or a camera, so both lookups are checked
        // before use.
        auto* fpc = player.getComponent<FirstPersonController>();
        nh::Camera* cam = player.getComponentInChildren<nh::Camera>(true);
        // Init reads the two transforms as the new starting pose, so the hook has to be called
        // after the turn has been applied. If either part is missing, nothing is reset.
        if (fpc && cam) fpc->m_MouseLook.Init(player.transform(), cam->transform());
    };
    // A scripted drag presses on the look field.
    r.scriptingHooks().touchField = [](nh::World& world) -> nh::SceneObject* {
        // The field is looked up on each call, not captured at registration, because no scene
        // needs to be loaded at that point and a later scene may bring another field.
        auto* field = world.findFirst<FixedTouchField>();
        // Null tells the caller that the world has no look field to press. The returned pointer is
        // borrowed and should not be kept beyond the life of the object.
        return field ? &field->object() : nullptr;
    };
}

}  // namespace game
