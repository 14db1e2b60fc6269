#pragma once
// The player's settings beside look speed and music (which keep their own
// sliders): volumes, look, picture, text and window. Each value is kept in the
// preference store under its key, read when a level or the menu starts and
// applied at once when changed.
#include <string_view>

namespace nh {
class World;
class PreferenceStore;
}  // namespace nh

namespace game {

class GameSettings {
public:
    GameSettings() = delete;

    struct Entry {
        std::string_view key;
        float min, max, initial;
        float* value;
    };

    static inline float MasterVolume = 1.f;   // everything heard, 0..1
    static inline float EffectsVolume = 1.f;  // every sound but music, 0..1
    static inline float InvertLook = 0.f;     // 1: pushing up looks down
    static inline float FieldOfView = 65.f;   // degrees, 55..90
    static inline float Brightness = 1.f;     // gamma step on the final picture (1: as drawn), 0.5..2
    static inline float Captions = 0.f;       // 1: captions of the sounds that matter
    static inline float TextSize = 1.f;       // factor on captions and messages, 0.75..1.5
    static inline float Fullscreen = 0.f;
    static inline float Vsync = 1.f;
    static inline float StickLookSpeed = 150.f;  // degrees per second at full tilt of the right stick
    static inline float StickDeadZone = 0.2f;    // stick tilts below this read as 0

    // Every setting, in the order of the settings window.
    static Entry* Find(std::string_view key);
    static Entry* Entries(int& count);

    // Stored values over the defaults, then applied to the world.
    static void Load(nh::World& world);
    // Stores one value (limited to its range) and applies it.
    static void Set(nh::World& world, std::string_view key, float value);
    // Applies the values that act on engine facilities: volumes, field of view,
    // brightness, the window.
    static void Apply(nh::World& world);

    static void ResetStatics();
};

}  // namespace game
