// Registers this folder's component types for scene files: music and loops,
// blood and wall effects, small scene behaviours. The named sound effects are
// registered in NamedSoundsTypes.cpp.
#include "engine/audio/AudioSource.h"
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "game/GameTypes.h"
#include "engine/ui/Text.h"
#include "game/audio_fx/CaptionLine.h"
#include "game/audio_fx/CaptionSound.h"
#include "game/audio_fx/StepSounds.h"
#include "game/audio_fx/ClownVoice.h"
#include "game/audio_fx/AntiSleep.h"
#include "game/audio_fx/AudioManager.h"
#include "game/audio_fx/AutoDisable.h"
#include "game/audio_fx/BloodPoolControl.h"
#include "game/audio_fx/ChangeTexturePhoto.h"
#include "game/audio_fx/DestroyGameobject.h"
#include "game/audio_fx/DiableMeshOnInit.h"
#include "game/audio_fx/DisableMeshrender.h"
#include "game/audio_fx/GameMaster.h"
#include "game/audio_fx/LoopSound.h"
#include "game/audio_fx/PlaySound.h"
#include "game/audio_fx/RemoveAllCollider.h"
#include "game/audio_fx/Rotate.h"
#include "game/audio_fx/SetParent.h"
#include "game/audio_fx/SetTargetFPS.h"
#include "game/audio_fx/WallDripper.h"
#include "game/player/PlayerDie.h"

namespace game {

// Each string is the name that content uses for a type, field or method. It is separate from the
// C++ identifier, so changing one here means changing the scene files that use it. Spellings such
// as fadeAndDestory and DiableMeshOnInit are part of those names.
void registerAudioFxTypes(nh::content::Registry& registry) {
    using nh::content::FieldFlags;

    // playerDie is RuntimeOnly: onStart overwrites it with the first PlayerDie in the world, or
    // with null when there is none. The Instance getter reads the static at each call, so it
    // follows a manager taking the slot and ResetStatics emptying it; a value copied at
    // registration would go stale.
    registry.component<AudioManager>("AudioManager")
        .field("listMusic", &AudioManager::listMusic)
        .field("listSFX", &AudioManager::listSFX)
        .field("audio1", &AudioManager::audio1)
        .field("playerDie", &AudioManager::playerDie, FieldFlags::RuntimeOnly)
        .method("PlaySFX", &AudioManager::PlaySFX)
        .method("Change", &AudioManager::Change)
        .method("SetVolumeMusic", &AudioManager::SetVolumeMusic)
        .staticField<nh::Ref<AudioManager>>("Instance", [] { return AudioManager::Instance; });

    // lines and backgrounds pair up by index: backgrounds[1] shows and fades with lines[1], and
    // the layout neither shows nor hides a background past the last line. fontSize is the size
    // before the text-size setting, so 26 at a setting of 1.5 gives 39.
    registry.component<CaptionLine>("CaptionLine")
        .field("lines", &CaptionLine::lines)
        .field("backgrounds", &CaptionLine::backgrounds)
        .field("seconds", &CaptionLine::seconds)
        .field("fadeSeconds", &CaptionLine::fadeSeconds)
        .field("fontSize", &CaptionLine::fontSize);
    // The two distances are measured differently: hearingDistance limits the full 3D offset, while
    // nearDistance ignores height. A sound 3 units ahead and 4 units up is 5 away for hearing, yet
    // counts as 3 and so "close" with nearDistance at 4.
    registry.component<CaptionSound>("CaptionSound")
        .field("caption", &CaptionSound::caption)
        .field("clip", &CaptionSound::clip)
        .field("directional", &CaptionSound::directional)
        .field("nearDistance", &CaptionSound::nearDistance)
        .field("hearingDistance", &CaptionSound::hearingDistance)
        .field("repeatSeconds", &CaptionSound::repeatSeconds);
    registry.component<StepSounds>("StepSounds")
        .field("clip", &StepSounds::clip)
        .field("interval", &StepSounds::interval)
        .field("minSpeed", &StepSounds::minSpeed)
        .field("volume", &StepSounds::volume)
        .field("walkSpeed", &StepSounds::walkSpeed)
        .field("runSpeed", &StepSounds::runSpeed)
        .field("runInterval", &StepSounds::runInterval)
        .field("runVolume", &StepSounds::runVolume);
    registry.component<ClownVoice>("ClownVoice")
        .field("clips", &ClownVoice::clips)
        .field("nearDistance", &ClownVoice::nearDistance)
        .field("minInterval", &ClownVoice::minInterval)
        .field("maxInterval", &ClownVoice::maxInterval)
        .field("volume", &ClownVoice::volume);
    registry.component<LoopSound>("LoopSound")
        .field("audioSource", &LoopSound::audioSource, FieldFlags::RuntimeOnly)
        .field("audioClip", &LoopSound::audioClip)
        .method("PlaySoundLoop", &LoopSound::PlaySoundLoop)
        .method("CancelSound", &LoopSound::CancelSound);

    // The registered name is plain "Option", without PlaySound in it, so content has to use it in
    // that form.
    registry.enumeration<PlaySound::Option>("Option", {{"Default", 0}, {"Loop", 1}});
    registry.component<PlaySound>("PlaySound")
        .field("stepSound", &PlaySound::stepSound)
        .field("audioSource", &PlaySound::audioSource, FieldFlags::RuntimeOnly)
        .field("timeDelay", &PlaySound::timeDelay)
        .field("shouldPlay", &PlaySound::shouldPlay)
        .field("OptionSound", &PlaySound::OptionSound)
        .method("OnStep", &PlaySound::OnStep);

    // size, fadeAmount, depth1 and depth2 are replaced at start by the material's values, so scene
    // values for them last only when there is no material. spreadRate and DepthFXAmount are
    // starting values that run down. With the defaults, spreadRate falls from 4 to 0.1 in about 39
    // seconds (3.9 / 0.1). Only then does the fade begin, and from 0 it needs 400 seconds (1 /
    // 0.0025) to reach 1 and destroy the object. The depth effect drops to 0 after about 98
    // seconds.
    registry.component<BloodPoolControl>("BloodPoolControl")
        .field("rend", &BloodPoolControl::rend, FieldFlags::RuntimeOnly)
        .field("size", &BloodPoolControl::size)
        .field("spreadRate", &BloodPoolControl::spreadRate)
        .field("spreadDecay", &BloodPoolControl::spreadDecay)
        .field("fadeAndDestory", &BloodPoolControl::fadeAndDestory)
        .field("fadeSpeed", &BloodPoolControl::fadeSpeed)
        .field("fadeAmount", &BloodPoolControl::fadeAmount)
        .field("depth1", &BloodPoolControl::depth1)
        .field("depth2", &BloodPoolControl::depth2)
        .field("DepthFXAmount", &BloodPoolControl::DepthFXAmount)
        .field("DepthFXFadeRate", &BloodPoolControl::DepthFXFadeRate);

    registry.component<WallDripper>("WallDripper")
        .field("rend", &WallDripper::rend, FieldFlags::RuntimeOnly)
        .field("bloodDryAmount", &WallDripper::bloodDryAmount)
        .field("autoDrySpeed", &WallDripper::autoDrySpeed)
        .field("dripSpeed", &WallDripper::dripSpeed)
        .field("yOffsetStartValue", &WallDripper::yOffsetStartValue)
        .field("yOffsetEndValue", &WallDripper::yOffsetEndValue)
        .field("fadeSpeed", &WallDripper::fadeSpeed)
        .field("makeBloodDry", &WallDripper::makeBloodDry)
        .field("speedArc", &WallDripper::speedArc)
        .field("fadeAmount", &WallDripper::fadeAmount);

    registry.component<Rotate>("Rotate").field("angle", &Rotate::angle);
    // timeDelay is read at each enable, so a change made while a call is pending counts from the
    // next enable.
    registry.component<AutoDisable>("AutoDisable")
        .field("timeDelay", &AutoDisable::timeDelay)
        .method("Disable", &AutoDisable::Disable);
    registry.component<AntiSleep>("AntiSleep").method("CollectGC", &AntiSleep::CollectGC);
    registry.component<SetTargetFPS>("SetTargetFPS").field("targetFps", &SetTargetFPS::targetFps);
    registry.component<DiableMeshOnInit>("DiableMeshOnInit").method("OnInit", &DiableMeshOnInit::OnInit);
    registry.component<DisableMeshrender>("DisableMeshrender");
    registry.component<RemoveAllCollider>("RemoveAllCollider");
    registry.component<SetParent>("SetParent").field("parent", &SetParent::parent);
    // currentTexture is the index of the next material to show and moves at run time. With 3
    // materials and a start of 1, successive ChangeMaterial calls show 1, 2 and 2.
    registry.component<ChangeTexturePhoto>("ChangeTexturePhoto")
        .field("materials", &ChangeTexturePhoto::materials)
        .field("currentTexture", &ChangeTexturePhoto::currentTexture)
        .method("ChangeMaterial", &ChangeTexturePhoto::ChangeMaterial);
    registry.component<DestroyGameobject>("DestroyGameobject").method("DestroyNow", &DestroyGameobject::DestroyNow);
    // The getter reads the static at each call, as for AudioManager.
    registry.component<GameMaster>("GameMaster")
        .staticField<nh::Ref<GameMaster>>("instance", [] { return GameMaster::instance; });
}

}  // namespace game
