// Registers the items, doors, keypads, fuse box and powered devices for scene files.
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/ActionListCodecs.h"
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/GameTypes.h"
#include "game/interactables/CanvasInteract.h"
#include "game/interactables/CodeNumber.h"
#include "game/interactables/Door.h"
#include "game/interactables/ElectricObject.h"
#include "game/interactables/FlashLightSwitchColor.h"
#include "game/interactables/FuseController.h"
#include "game/interactables/InteractableObject.h"
#include "game/interactables/InventoryController_Fuse.h"
#include "game/interactables/ItemBase.h"
#include "game/interactables/Key.h"
#include "game/interactables/KeyController.h"
#include "game/interactables/KeyPadController.h"
#include "game/interactables/KeyPadRay.h"
#include "game/interactables/Keypad.h"
#include "game/interactables/LightBehavior.h"
#include "game/interactables/LightSwitch.h"
#include "game/interactables/OpenDoor.h"
#include "game/interactables/Paper.h"
#include "game/interactables/PickableObject.h"
#include "game/interactables/Projector.h"
#include "game/interactables/RandomCode.h"
#include "game/interactables/RandomCodeInLibrary.h"
#include "game/interactables/RaycastManager_Fuse.h"
#include "game/interactables/RecorderSwitch.h"
#include "game/interactables/Rotater.h"
#include "game/interactables/Tivi.h"
#include "game/player/FirstPersonController.h"
#include "game/screens/CanvasPaper.h"

namespace game {

// The private state a tester reads: registered read-only, so scene files and a
// scenario's `set` cannot change it.
struct InteractablesRegistration {
    // Friendship with the classes lets this struct form pointers to their private members, which
    // the free functions below could not. Each function returns a pointer to member, not a value,
    // so one pointer serves every instance of the class.
    static constexpr bool Door::*doorBusy() { return &Door::inCorutine; }
    static constexpr bool FuseController::*powerOn() { return &FuseController::powerOn; }
    // The string is empty until KeyPadController::SetCode runs, so hasValidCode is registered
    // beside it: a reader can then tell a keypad with no code from one whose code is set.
    static constexpr std::string KeyPadController::*validCode() { return &KeyPadController::validCode; }
    static constexpr bool KeyPadController::*hasValidCode() { return &KeyPadController::hasValidCode; }
};

namespace {

void registerItems(nh::content::Registry& r) {
    // The numbers repeat those in ItemBase.h; nothing ties the two lists together, so a change to
    // one has to be made in the other.
    r.enumeration<ItemBase::Option>("ItemBase.Option", {{"None", 0}, {"Destroy", 1}});
    r.enumeration<PickableObject::Option>("PickableObject.Option", {{"None", 0}, {"Destroy", 1}});
    // Use is virtual, so a call through this member pointer on an InteractableObject runs the
    // override, with its sound and OnUse, and not just the base part. An audioSource set in the
    // scene lasts only while onUseSound is unset, because onStart otherwise replaces it.
    r.component<ItemBase>("ItemBase")
        .field("audioSource", &ItemBase::audioSource)
        .field("textMessage", &ItemBase::textMessage)
        .field("ID", &ItemBase::ID)
        .field("layerName", &ItemBase::layerName)
        .field("onUseSound", &ItemBase::onUseSound)
        .field("OnUseOption", &ItemBase::OnUseOption)
        .method("Use", &ItemBase::Use);
    // Interact is registered at this level since ItemBase has none; Use needs no second entry, as
    // the base's pointer already reaches the override.
    r.component<InteractableObject>("InteractableObject")
        .base<ItemBase>()
        .field("OnUse", &InteractableObject::OnUse)
        .field("OnLocked", &InteractableObject::OnLocked)
        .field("TextMessageOnSuccess", &InteractableObject::TextMessageOnSuccess)
        .method("Interact", &InteractableObject::Interact);
    r.component<Paper>("Paper")
        .base<InteractableObject>()
        .field("canvasPaper", &Paper::canvasPaper)
        .field("message", &Paper::message);
    // ItemBase is not registered as a base here, so textMessage and ID are listed again, and a
    // field added to ItemBase's registration does not reach pickable things.
    r.component<PickableObject>("PickableObject")
        .field("OnPick", &PickableObject::OnPick)
        .field("textMessage", &PickableObject::textMessage)
        .field("ID", &PickableObject::ID)
        .field("sfxPickUp", &PickableObject::sfxPickUp)
        .field("layerNumber", &PickableObject::layerNumber)
        .field("OnPickBehavior", &PickableObject::OnPickBehavior)
        .method("Interact", &PickableObject::Interact)
        .method("OnPickUp", &PickableObject::OnPickUp);
    // Adds no field: Key differs from PickableObject only in its empty onStart, but needs an entry
    // of its own so that a scene can name the type.
    r.component<Key>("Key").base<PickableObject>();
}

void registerDoors(nh::content::Registry& r) {
    using nh::content::FieldFlags;
    r.enumeration<DoorActionType>("DoorActionType", {{"Animation", 0},
                                                     {"LerpPosition", 1},
                                                     {"LerpRotation", 2},
                                                     {"LerpPositionRotation", 3}});
    // KeyPadController::CheckCode also calls OpenDoor directly, so a keypad's door needs this
    // component on the very object that the keypad's door field points to.
    r.component<Door>("Door")
        .field("_DoorActionType", &Door::_DoorActionType)
        .field("LerpDuration", &Door::LerpDuration)
        .field("FromRotation", &Door::FromRotation)
        .field("ToRotation", &Door::ToRotation)
        .field("FromPosition", &Door::FromPosition)
        .field("ToPosition", &Door::ToPosition)
        .field("OpenSound", &Door::OpenSound)
        .field("CloseSound", &Door::CloseSound)
        .field("LockedSound", &Door::LockedSound)
        .field("isOpen", &Door::isOpen)
        .field("OnOpen", &Door::OnOpen)
        .field("OnClose", &Door::OnClose)
        .field("OnLocked", &Door::OnLocked)
        .field("OnOpenComplete", &Door::OnOpenComplete)
        .field("ID", &Door::ID)
        .field("tagTarget", &Door::tagTarget)
        .field("tagTargetWhenUnlocked", &Door::tagTargetWhenUnlocked)
        .field("volume", &Door::volume)
        .field("messageLock", &Door::messageLock)
        .method("Interact", &Door::Interact)
        .method("OpenDoor", &Door::OpenDoor)
        .method("CloseDoor", &Door::CloseDoor)
        .method("SetDoorID", &Door::SetDoorID)
        .field("inCorutine", InteractablesRegistration::doorBusy(), FieldFlags::ReadOnly);
    // onStart computes defaultRot from the transform and openRot from DoorOpenAngle, so both are
    // runtime values: with a starting yaw of 30 and an angle of 90, openRot has yaw 120. Changing
    // DoorOpenAngle after start has no effect, while open is read every frame and can be flipped
    // during play.
    r.component<OpenDoor>("OpenDoor")
        .field("smooth", &OpenDoor::smooth)
        .field("DoorOpenAngle", &OpenDoor::DoorOpenAngle)
        .field("open", &OpenDoor::open)
        .field("defaultRot", &OpenDoor::defaultRot, FieldFlags::RuntimeOnly)
        .field("openRot", &OpenDoor::openRot, FieldFlags::RuntimeOnly);
}

// The keypad types form one chain: SetCode stores the code, KeyController's buttons type into the
// display, and enter compares the two. CheckCode is not registered, as it takes a C++ callback;
// KeyPressEnt is the registered way to reach it.
void registerKeypads(nh::content::Registry& r) {
    using nh::content::ArgKind;
    // characterLim starts at 0, which accepts no digit, so a scene has to set it. The display's
    // own limit is the running count: from 0 with characterLim 4, four presses raise it to 4 and
    // the fifth only beeps, while a display that starts at 1 takes three.
    r.component<KeyPadController>("KeyPadController")
        .field("orderOfPasscode", &KeyPadController::orderOfPasscode)
        .field("characterLim", &KeyPadController::characterLim)
        .field("codeText", &KeyPadController::codeText)
        .field("OnUnlockSuccess", &KeyPadController::OnUnlockSuccess)
        .field("door", &KeyPadController::door)
        .field("keypadModel", &KeyPadController::keypadModel)
        .field("beep", &KeyPadController::beep)
        .field("denied", &KeyPadController::denied)
        .field("eventUnlockPasscode", &KeyPadController::eventUnlockPasscode)
        .field("validCode", InteractablesRegistration::validCode(), nh::content::FieldFlags::ReadOnly)
        .field("hasValidCode", InteractablesRegistration::hasValidCode(), nh::content::FieldFlags::ReadOnly)
        .method("SetCode", &KeyPadController::SetCode)
        .method("SingleBeep", &KeyPadController::SingleBeep);
    // Both references are looked up in onStart, so the KeyPadController must be on this object and
    // the Keypad on it or on a child. KeyPressNum takes the digit as its argument, which lets the
    // digit buttons share one handler.
    r.component<KeyController>("KeyController")
        .field("kpController", &KeyController::kpController)
        .field("keyPad", &KeyController::keyPad)
        .method("KeyPressNum", &KeyController::KeyPressNum)
        .method("KeyPressEnt", &KeyController::KeyPressEnt)
        .method("KeyPressClr", &KeyController::KeyPressClr)
        .method("KeyPressClose", &KeyController::KeyPressClose);
    r.component<Keypad>("Keypad")
        .field("FPSController", &Keypad::FPSController)
        .field("canvasInteract", &Keypad::canvasInteract)
        .method("Interact", &Keypad::Interact)
        .method("ActiveUI", &Keypad::ActiveUI)
        .method("DisableUI", &Keypad::DisableUI)
        .method("DisablePlayer", &Keypad::DisablePlayer)
        .method("EnablePlayer", &Keypad::EnablePlayer);
    r.component<CanvasInteract>("CanvasInteract")
        .field("keyPadCanvas", &CanvasInteract::keyPadCanvas)
        .method("CanvasOn", &CanvasInteract::CanvasOn)
        .method("CanvasOff", &CanvasInteract::CanvasOff);
    r.component<CodeNumber>("CodeNumber")
        .field("numberMeshs", &CodeNumber::numberMeshs)
        .method("SetNumber", &CodeNumber::SetNumber);
    r.component<RandomCode>("RandomCode")
        .field("codeNumbers", &RandomCode::codeNumbers)
        .field("padController", &RandomCode::padController);
    r.component<RandomCodeInLibrary>("RandomCodeInLibrary")
        .field("textMesh", &RandomCodeInLibrary::textMesh)
        .field("padController", &RandomCodeInLibrary::padController);
    // Unlike Keypad, this component does not look for the player, so FPSController has to be set
    // in the scene. rayCastedObj is written whenever the ray hits a keypad, which makes it runtime
    // state.
    r.component<KeyPadRay>("KeyPadRay")
        .field("crosshairN", &KeyPadRay::crosshairN)
        .field("crosshairH", &KeyPadRay::crosshairH)
        .field("FPSController", &KeyPadRay::FPSController)
        .field("layerMaskInteract", &KeyPadRay::layerMaskInteract)
        .field("rayLength", &KeyPadRay::rayLength)
        .field("rayCastedObj", &KeyPadRay::rayCastedObj, nh::content::FieldFlags::RuntimeOnly)
        .method("DisableUI", &KeyPadRay::DisableUI)
        .method("EnablePlayer", &KeyPadRay::EnablePlayer);
}

void registerFuseBox(nh::content::Registry& r) {
    using nh::content::FieldFlags;
    // Fields with the same number belong together: slot 2 is fuse2Bool, fuseObject2 and light2.
    // LightBehavior subscribes to isHaveElectric, which is runtime state; a scene describes its
    // starting box through the four booleans.
    r.component<FuseController>("FuseController")
        .field("fuse1Bool", &FuseController::fuse1Bool)
        .field("fuse2Bool", &FuseController::fuse2Bool)
        .field("fuse3Bool", &FuseController::fuse3Bool)
        .field("fuse4Bool", &FuseController::fuse4Bool)
        .field("fuseObject1", &FuseController::fuseObject1)
        .field("fuseObject2", &FuseController::fuseObject2)
        .field("fuseObject3", &FuseController::fuseObject3)
        .field("fuseObject4", &FuseController::fuseObject4)
        .field("light1", &FuseController::light1)
        .field("light2", &FuseController::light2)
        .field("light3", &FuseController::light3)
        .field("light4", &FuseController::light4)
        .field("greenButton", &FuseController::greenButton)
        .field("redButton", &FuseController::redButton)
        .field("isHaveElectric", &FuseController::isHaveElectric, FieldFlags::RuntimeOnly)
        .method("CheckFuseBox", &FuseController::CheckFuseBox)
        .field("powerOn", InteractablesRegistration::powerOn(), FieldFlags::ReadOnly);
    // Both methods take no argument and change inventoryFuses by one, so an action that hands over
    // three fuses has to call UpdateFuseUI three times. FindInScene reaches the component only on
    // an object tagged FuseInventory.
    r.component<InventoryController_Fuse>("InventoryController_Fuse")
        .field("inventoryFuses", &InventoryController_Fuse::inventoryFuses)
        .method("UpdateFuseUI", &InventoryController_Fuse::UpdateFuseUI)
        .method("MinusFuseUI", &InventoryController_Fuse::MinusFuseUI);
    r.component<RaycastManager_Fuse>("RaycastManager_Fuse")
        .field("rayLength", &RaycastManager_Fuse::rayLength)
        .field("layerMaskInteract", &RaycastManager_Fuse::layerMaskInteract)
        .field("uiCrosshair", &RaycastManager_Fuse::uiCrosshair)
        .field("raycasted_obj", &RaycastManager_Fuse::raycasted_obj, FieldFlags::RuntimeOnly)
        .field("isCrosshairActive", &RaycastManager_Fuse::isCrosshairActive, FieldFlags::RuntimeOnly);
}

void registerPowered(nh::content::Registry& r) {
    // The strings are the names that scenes use, tartgetObject and Subcribe included, so a member
    // renamed in C++ has to keep its string here.
    r.component<ElectricObject>("ElectricObject")
        .field("isOn", &ElectricObject::isOn)
        .field("textMessage", &ElectricObject::textMessage)
        .field("textMessage2", &ElectricObject::textMessage2)
        .field("ID", &ElectricObject::ID)
        .field("tartgetObject", &ElectricObject::tartgetObject)
        .field("switchSound", &ElectricObject::switchSound)
        .method("Interact", &ElectricObject::Interact)
        .method("Subcribe", &ElectricObject::Subcribe)
        .method("SwitchOnOff", &ElectricObject::SwitchOnOff);
    // Adds nothing to its base, but the entry gives scenes a type name to create it by; its fields
    // and methods come from ElectricObject.
    r.component<LightSwitch>("LightSwitch").base<ElectricObject>();
    r.component<Tivi>("Tivi").base<ElectricObject>();
    r.component<Projector>("Projector")
        .base<ElectricObject>()
        .field("audio", &Projector::audio)
        .field("audioSource", &Projector::audioSource)
        .field("rotater1", &Projector::rotater1)
        .field("rotater2", &Projector::rotater2);
    r.component<Rotater>("Rotater").field("EulerSpeed", &Rotater::EulerSpeed);
    // onCreate looks up the light on the same object and the first FuseController in the world;
    // sphere is not looked up, so it has to be set in the scene.
    r.component<LightBehavior>("LightBehavior")
        .field("lightComponent", &LightBehavior::lightComponent)
        .field("sphere", &LightBehavior::sphere)
        .field("fuseController", &LightBehavior::fuseController);
    r.component<RecorderSwitch>("RecorderSwitch")
        .field("isOn", &RecorderSwitch::isOn)
        .field("audioSource", &RecorderSwitch::audioSource)
        .method("Interact", &RecorderSwitch::Interact);
    r.component<FlashLightSwitchColor>("FlashLightSwitchColor")
        .field("normalColor", &FlashLightSwitchColor::normalColor)
        .field("redColor", &FlashLightSwitchColor::redColor)
        .field("light", &FlashLightSwitchColor::light)
        .method("SetRedColor", &FlashLightSwitchColor::SetRedColor)
        .method("SetNormalColor", &FlashLightSwitchColor::SetNormalColor);
}

}  // namespace

// Each base named above is registered in the same function as its derived types and ahead of them,
// so inheritance does not fix the order of these five calls. A new derived type goes into the
// group of its base, after it.
void registerInteractablesTypes(nh::content::Registry& registry) {
    registerItems(registry);
    registerDoors(registry);
    registerKeypads(registry);
    registerFuseBox(registry);
    registerPowered(registry);
}

}  // namespace game
