#pragma once
// What the sound manager's music just did, for its observers (the scenario
// runner's trace): a track started, began to fade out, or ended, or the global
// music volume changed.
#include <string>

namespace nh {

struct MusicEvent {
    enum class Kind { Play, FadeOut, Stop, Volume };
    Kind kind = Kind::Play;
    std::string clip;    // the track's clip name; empty for a volume change
    float volume = 1.f;  // Play: the track's own volume; Volume: the global music volume
    bool loop = false;   // Play only
    float fade = 0.f;    // Play: fade-in seconds; FadeOut: fade-out seconds

    static const char* kindName(Kind k) {
        switch (k) {
            case Kind::Play: return "play";
            case Kind::FadeOut: return "fade-out";
            case Kind::Stop: return "stop";
            case Kind::Volume: return "volume";
        }
        return "?";
    }
};

}  // namespace nh
