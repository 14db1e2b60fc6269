/*
 * OnHit hands the ShowBlood sequence to the shared routine scheduler, which carries it through
 * three timed splashes. Each splash enables one image and plays one clip, and the last one also
 * starts the fall routine of PlayerDie. A missing image or audio source skips only its own effect,
 * so the sequence still reaches the fall.
 */
#include "game/player/ListBloodImage.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerDie.h"

namespace game {

void ListBloodImage::onStart() { audioSource = getComponent<nh::AudioSource>(); }

void ListBloodImage::OnHit() { world().system<nh::RoutineScheduler>().startShared(ShowBlood(), this); }

nh::Routine ListBloodImage::ShowBlood() {
    if (nh::Canvas* canvas = getComponent<nh::Canvas>()) canvas->setEnabled(true);
    // The waits add up: with a = 0.5, b = 0.3 and c = 0.4 the splashes come 0.5, 0.8 and 1.2
    // seconds after the start.
    co_yield nh::Wait::realSeconds(a);

    ShowImage(0);
    SlashEffect(slashEffect);
    co_yield nh::Wait::realSeconds(b);

    ShowImage(1);
    SlashEffect(slashEffect);
    co_yield nh::Wait::realSeconds(c);

    ShowImage(2);
    SlashEffect(slashEffect2);
    // The fall follows the third splash without a further wait.
    if (PlayerDie* die = world().findFirst<PlayerDie>())
        world().system<nh::RoutineScheduler>().startShared(die->ToggleDoorCoroutine_Rotation(), die);
}

void ListBloodImage::ShowImage(std::size_t index) {
    if (index >= bloodList.size()) {
        // A short list would otherwise read past its end; the sequence goes on to the fall.
        nh::log::warn("ListBloodImage: bloodList has no image {}", index);
        return;
    }
    if (nh::Image* img = bloodList[index].get()) img->setEnabled(true);
}

void ListBloodImage::ResetBlood() {
    for (auto& ref : bloodList)
        if (nh::Image* img = ref.get()) img->setEnabled(false);
    if (nh::Canvas* canvas = getComponent<nh::Canvas>()) canvas->setEnabled(false);
}

void ListBloodImage::SlashEffect(const nh::ClipRef& clip) {
    if (nh::AudioSource* src = audioSource.get()) src->PlayOneShot(clip);
}

}  // namespace game
