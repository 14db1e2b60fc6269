#pragma once
// What a source just did, for observers of the audio system (the scenario
// runner's trace): a play, a one-shot, a stop, a pause or its end, or a change
// of volume while something sounds on it.
#include <string>

namespace nh {

class AudioSource;

struct SoundEvent {
    enum class Kind { Play, OneShot, Stop, Volume, Pause, UnPause };
    Kind kind = Kind::Play;
    const AudioSource* source = nullptr;
    std::string clip;     // the clip's name; empty for a stop, a pause and an unpause
    float volume = 1.f;   // the source's volume (a one-shot's: times its scale)
    float pitch = 1.f;
    bool loop = false;

    static const char* kindName(Kind k);
};

}  // namespace nh
