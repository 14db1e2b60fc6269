#pragma once
// The blood splashes of the death sequence: three images appear one after another
// on a screen canvas, each with a slash sound, on real time (a paused game still
// shows them); then the player's fall begins.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

#include <vector>

namespace nh {
class AudioSource;
class Image;
}  // namespace nh

namespace game {

class ListBloodImage : public nh::Component {
public:
    std::vector<nh::Ref<nh::Image>> bloodList;  // in the order they appear; three are shown
    float a = 0.f;  // real seconds from OnHit to the first splash
    float b = 0.f;  // from the first to the second
    float c = 0.f;  // from the second to the third
    nh::ClipRef slashEffect;   // first and second splash
    nh::ClipRef slashEffect2;  // third splash
    nh::Ref<nh::AudioSource> audioSource;

    void onStart() override;

    void OnHit();
    // Hides the splashes at once; a sequence still running shows its later ones.
    void ResetBlood();
    void SlashEffect(const nh::ClipRef& clip);

    nh::Routine ShowBlood();

private:
    void ShowImage(std::size_t index);
};

}  // namespace game
