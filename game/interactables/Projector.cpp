/*
 * Brings reels and sound in line with the power state of the base class. Start makes sure there is
 * an audio source; each switch lets ElectricObject act first and only then reads isOn, so both
 * follow the state that call left behind.
 */
#include "game/interactables/Projector.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/interactables/Rotater.h"

namespace game {

void Projector::onStart() {
    ElectricObject::onStart();
    auto* src = getComponent<nh::AudioSource>();
    if (!src) {
        // Audible only nearby; an existing source keeps its own settings.
        src = &object().addComponent<nh::AudioSource>();
        // Keeps the added source silent until SwitchOnOff plays the clip.
        src->playOnAwake = false;
        src->spatialBlend = 1.f;
        src->minDistance = 1.f;
        src->maxDistance = 2.5f;
        src->volume = 0.5f;
    }
    audioSource = nh::Ref<nh::AudioSource>(src);
}

void Projector::setReels(bool turning) {
    // An empty reference or a reel without a Rotater is passed over, so a projector may have one
    // reel or none.
    for (const nh::Ref<nh::SceneObject>* reel : {&rotater1, &rotater2})
        if (nh::SceneObject* o = reel->get())
            if (auto* r = o->getComponent<Rotater>()) r->setEnabled(turning);
}

void Projector::SwitchOnOff() {
    ElectricObject::SwitchOnOff();
    setReels(isOn);
    nh::AudioSource* src = audioSource.get();
    if (isOn) {
        if (src && audio) src->PlayOneShot(audio);
    } else {
        if (src) src->Stop();
        setReels(false);
    }
}

}  // namespace game
