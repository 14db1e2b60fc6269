#pragma once
// Registers every component and data asset type of the game with the content
// registry, so scene files, scenarios and the checker can use them.

namespace nh::content {
class Registry;
}

namespace game {

void registerGameTypes(nh::content::Registry& registry);

// Puts every static value of the game (single instances, shared observable
// values, the mode index, ...) back to its value at program start. The scenario
// runner calls it before each run; each subsystem adds its own statics here.
void ResetAllStatics();

// One per subsystem folder, each defined in that folder's <Folder>Types.cpp.
void registerCoreTypes(nh::content::Registry& registry);
void registerPlayerTypes(nh::content::Registry& registry);
void registerInteractablesTypes(nh::content::Registry& registry);
void registerInventoryTypes(nh::content::Registry& registry);
void registerStoryTypes(nh::content::Registry& registry);
void registerScreensTypes(nh::content::Registry& registry);
void registerAudioFxTypes(nh::content::Registry& registry);
void registerMonetizationTypes(nh::content::Registry& registry);
// Shared services built ahead of their subsystems: on-screen messages and notes,
// named sound effects, analytics.
void registerMessagesTypes(nh::content::Registry& registry);
void registerNamedSoundsTypes(nh::content::Registry& registry);
void registerAnalyticsTypes(nh::content::Registry& registry);

}  // namespace game
