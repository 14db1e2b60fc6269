#pragma once
// Plays short effects by name. The first manager created stays for the whole run
// (it survives scene loads); a later one removes its own object. Every record
// gets one audio source of its own, so an effect never overlaps itself.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio_fx/Sound.h"

#include <string>
#include <vector>

namespace game {

class AudioManager_Fuse : public nh::Component {
public:
    static inline nh::Ref<AudioManager_Fuse> instance;

    std::string mixerGroup;    // output group of every source made here
    std::vector<Sound> sounds; // scene order; the first record of a name wins

    void onCreate() override;

    // Plays the record named `sound` with a fresh draw of volume and pitch; an
    // unknown name logs "Sound: <name> not found!" and changes nothing.
    void Play(const std::string& sound);
    void StopPlaying(const std::string& sound);

    // Play on the live manager; without one, one warning and nothing plays.
    static void PlayNamed(const std::string& sound);

    static void ResetStatics() { instance.reset(); }

private:
    Sound* find(const std::string& name);
};

}  // namespace game
