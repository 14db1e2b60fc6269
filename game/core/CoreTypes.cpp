// Registers this folder's component types for scene files.
#include "engine/reflect/RecordCodecs.h"
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/FixedJoystick.h"
#include "game/GameTypes.h"
#include "game/core/GameActions.h"
#include "game/core/GameController.h"
#include "game/core/Jollock.h"
#include "game/core/PlayerState.h"
#include "game/core/StaticIndexOfJollock.h"
#include "game/player/FixedTouchField.h"

namespace game {

// Names registered here must match what scene files contain; changing a string cuts off the scenes
// that use it.
void registerCoreTypes(nh::content::Registry& r) {
    using nh::content::FieldFlags;
    // Each state is given by name and number, so a new PlayerState value needs its own pair here.
    r.enumeration<PlayerState>("PlayerState", {{"Normal", 0}, {"Hiding", 1}});

    // Has no fields to register: its bindings come from a table in code and are defined in
    // onCreate.
    r.component<GameActions>("GameActions");
    // The two controls are RuntimeOnly because the controller finds them itself in onCreate and
    // onStart. The method names keep the spelling of the C++ members, and scene wiring has to use
    // exactly that spelling.
    r.component<GameController>("GameController")
        .field("fixedJoystick", &GameController::fixedJoystick, FieldFlags::RuntimeOnly)
        .field("touchField", &GameController::touchField, FieldFlags::RuntimeOnly)
        .staticField("playerState", &GameController::playerState)
        .staticField("isPaused", &GameController::isPaused)
        .method("HideState", &GameController::HideState)
        .method("NormalSate", &GameController::NormalSate)
        .method("SwichState", &GameController::SwichState)
        .method("PauseGame", &GameController::PauseGame)
        .method("ResumeGame", &GameController::ResumeGame);

    r.record<Jollock>("Jollock").field("walkSpeed", &Jollock::walkSpeed).field("runSpeed", &Jollock::runSpeed);
    // modeGame is registered by address, while the four presets go through lambdas that return a
    // copy, so altering a returned Jollock leaves the static one unchanged.
    r.statics<StaticIndexOfJollock>("StaticIndexOfJollock")
        .staticField("modeGame", &StaticIndexOfJollock::modeGame)
        .staticField<Jollock>("babyJollock", [] { return StaticIndexOfJollock::babyJollock; })
        .staticField<Jollock>("adultJollock", [] { return StaticIndexOfJollock::adultJollock; })
        .staticField<Jollock>("nightmareJollock", [] { return StaticIndexOfJollock::nightmareJollock; })
        .staticField<Jollock>("ghostJollock", [] { return StaticIndexOfJollock::ghostJollock; });
}

}  // namespace game
