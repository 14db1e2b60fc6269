#pragma once
// Every key the game keeps in the preferences store, and presence-first reads.
//
// Readers ask whether a key exists before they read it: TryGetInt / TryGetFloat
// return nothing for an absent key, and the caller does what its screen does for a
// first run. Keys used only for their presence hold 1.
#include "engine/store/PreferenceStore.h"

#include <optional>
#include <string_view>

namespace nh {
class World;
}

namespace game {

class Prefs {
public:
    Prefs() = delete;

    // The difficulty mode last chosen, 0..3.
    static constexpr std::string_view Mode = "mode";
    // Present once the intro has been started; the next play goes to the first level.
    static constexpr std::string_view Stxxx = "stxxx";
    // Look sensitivity in degrees per pixel of drag (float).
    static constexpr std::string_view Sensitive = "Sensitive";
    // Music volume 0..1 (float).
    static constexpr std::string_view Music = "Music";
    // Present once any checkpoint has been reached.
    static constexpr std::string_view IsShowContinueButton = "isShowContinueButton";
    // The value stored under keys that only count by their presence.
    static constexpr int kPresent = 1;

    // The store of the world (the current one when none is given).
    static nh::PreferenceStore& Store();
    static nh::PreferenceStore& Store(nh::World& world);

    static bool HasKey(std::string_view key);
    static std::optional<int> TryGetInt(std::string_view key);
    static std::optional<float> TryGetFloat(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    // Writes kPresent unless the key is already there (checkpoints, the intro flag).
    static void MarkPresent(std::string_view key);
};

}  // namespace game
