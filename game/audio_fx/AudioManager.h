#pragma once
// The music and indexed sound effects of a scene. The level music plays while the
// player is alive and fades out when the player dies; a scene without a player
// gets no automatic music. While the player hides, all music ducks (glides down
// to kHideDuck of its volume) and comes back up on leaving the hiding place. A
// second manager in a scene removes its own object.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class PlayerDie;

class AudioManager : public nh::Component {
public:
    std::vector<nh::ClipRef> listMusic;  // index 0 is the level music
    std::vector<nh::ClipRef> listSFX;    // effects by index, for PlaySFX
    static inline nh::Ref<AudioManager> Instance;
    int audio1 = 0;                      // a sound-package handle; the game does not use it
    nh::Ref<PlayerDie> playerDie;        // found when it starts

    // The level music: volume, fades in seconds.
    static constexpr float kLevelVolume = 0.3f;
    static constexpr float kLevelFadeIn = 2.f;
    static constexpr float kLevelFadeOut = 3.f;
    static constexpr float kDeathFadeOut = 2.f;
    static constexpr float kChangeFadeOut = 2.f;
    // Hiding: the music's share while hidden, the seconds it takes to go down and to come back.
    static constexpr float kHideDuck = 0.35f;
    static constexpr float kHideDuckSeconds = 0.6f;
    static constexpr float kHideReturnSeconds = 1.5f;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    // listSFX[i] once at full volume; an index outside the list warns and plays nothing.
    void PlaySFX(int i);
    // listMusic[a] as the music (volume 1, looping, ends with its scene, no fade-in,
    // 2 s fade-out); an index outside the list warns and changes nothing.
    void Change(int a);
    // The sound package's global music volume.
    void SetVolumeMusic(float value);

    static void ResetStatics() { Instance.reset(); }

private:
    void onDeadChanged(bool dead);
};

}  // namespace game
