/*
 * Joins the game's separate parts at two points: one call passes a registry to each part's
 * registration function, the other puts the listed static state back to its start. Statics outlive
 * a world, so a process that runs several sessions has to reset them in between, or one session's
 * state reaches the next.
 */
#include "game/GameTypes.h"

#include "game/audio_fx/AudioManager.h"
#include "game/audio_fx/AudioManager_Fuse.h"
#include "game/audio_fx/CaptionLine.h"
#include "game/audio_fx/GameMaster.h"
#include "game/core/GameController.h"
#include "game/core/GameSettings.h"
#include "game/core/StaticIndexOfJollock.h"
#include "game/inventory/InventoryManager.h"
#include "game/monetization/AdsBootController.h"
#include "game/monetization/GameConfig.h"
#include "game/player/HidingObject.h"
#include "game/player/MouseLook.h"
#include "game/screens/CanvasDialog.h"
#include "game/screens/TextMessageControl.h"

namespace game {

void registerGameTypes(nh::content::Registry& registry) {
    registerCoreTypes(registry);
    registerPlayerTypes(registry);
    registerInteractablesTypes(registry);
    registerInventoryTypes(registry);
    registerStoryTypes(registry);
    registerScreensTypes(registry);
    registerAudioFxTypes(registry);
    registerMonetizationTypes(registry);
    registerMessagesTypes(registry);
    registerNamedSoundsTypes(registry);
    registerAnalyticsTypes(registry);
}

// The list is kept by hand: a class that gains static state has to be added here.
void ResetAllStatics() {
    // Subsystems add their resets here (for example SingletonVesk<T>::ResetStatics()).
    TextMessageControl::ResetStatics();
    AudioManager_Fuse::ResetStatics();
    InventoryManager::ResetStatics();
    AudioManager::ResetStatics();
    GameMaster::ResetStatics();
    GameConfig::ResetStatics();
    AdsBootController::ResetStatics();
    GameController::ResetStatics();
    HidingObject::ResetStatics();
    StaticIndexOfJollock::ResetStatics();
    MouseLook::ResetStatics();
    GameSettings::ResetStatics();
    // This static is set directly, where the others go through their class's own reset.
    CanvasDialog::Running = 0;
    CaptionLine::ResetStatics();
}

}  // namespace game
