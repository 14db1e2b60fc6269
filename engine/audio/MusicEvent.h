#pragma once
// What the sound manager's music just did, for its observers (the scenario
// runner's trace): a track started, began to fade out, or ended, the global
// music volume changed, or the music began to duck (or come back up).
#include <string>

namespace nh {

struct MusicEvent {
    enum class Kind { Play, FadeOut, Stop, Volume, Duck };
    Kind kind = Kind::Play;
    std::string clip;    // the track's clip name; empty for a volume change and a duck
    float volume = 1.f;  // Play: the track's own volume; Volume: the global music volume; Duck: the level
    bool loop = false;   // Play only
    float fade = 0.f;    // Play: fade-in seconds; FadeOut: fade-out seconds; Duck: its glide's seconds

    static const char* kindName(Kind k) {
        switch (k) {
            case Kind::Play: return "play";
            case Kind::FadeOut: return "fade-out";
            case Kind::Stop: return "stop";
            case Kind::Volume: return "volume";
            case Kind::Duck: return "duck";
        }
        return "?";
    }
};

}  // namespace nh
