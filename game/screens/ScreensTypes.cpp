// Registers this folder's component and data types for scene files.
#include "engine/reflect/ActionListCodecs.h"
#include "engine/reflect/RecordCodecs.h"
#include "engine/reflect/ReferenceCodecs.h"
#include "engine/reflect/ScalarCodecs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/GameController.h"
#include "game/player/PlayerDie.h"
#include "game/screens/AvartarData.h"
#include "game/screens/CanvasDialog.h"
#include "game/screens/CanvasLoading.h"
#include "game/screens/CanvasModeGame.h"
#include "game/screens/CanvasSetting.h"
#include "game/screens/SettingControl.h"
#include "game/screens/GameFlow.h"
#include "game/screens/ScaledText.h"
#include "game/screens/ControlsPanel.h"
#include "game/screens/DialogData.h"
#include "game/screens/DialogTrigger.h"
#include "game/screens/DoneMissionCanvas.h"
#include "game/screens/EndGameCanvas.h"
#include "game/screens/LoadScene.h"
#include "game/screens/MainGameCanvasParent.h"
#include "game/screens/RateButton.h"
#include "game/screens/SaveCheckPoint.h"
#include "game/screens/Sentence.h"
#include "game/screens/SliderMouseLookSensitve.h"
#include "game/screens/SliderVolumeMusic.h"
#include "game/screens/Version.h"

namespace game {

namespace {

// Ties names to C++ members for the loading and dialog types. Each string here repeats its type's
// or member's name letter for letter, odd spellings and mixed case included, but nothing links the
// two: renaming a member leaves the string as it is, while changing a string breaks the scene
// files that still use the old one.
void registerLoadingAndDialogs(nh::content::Registry& r) {
    r.component<LoadScene>("LoadScene")
        .field("loadingbar", &LoadScene::loadingbar)
        .field("loadingText", &LoadScene::loadingText)
        .field("sceneName", &LoadScene::sceneName)
        .field("Transition", &LoadScene::Transition)
        .field("tweenAnimation", &LoadScene::tweenAnimation)
        .field("loadingDone", &LoadScene::loadingDone)
        .field("transitionIsDone", &LoadScene::transitionIsDone)
        .method("SetBoolTransition", &LoadScene::SetBoolTransition)
        .method("LoadSceneAsycn", &LoadScene::LoadSceneAsycn)
        .method("LoadSceneNow", &LoadScene::LoadSceneNow)
        .method("Quit", &LoadScene::Quit);
    // TransitionIn is wrapped in a lambda that declares no argument and ignores the value handed
    // to it, so the call runs with none. TransitionOut is bound by its member pointer.
    r.component<CanvasLoading>("CanvasLoading")
        .field("loadingPanel", &CanvasLoading::loadingPanel)
        .field("white", &CanvasLoading::white)
        .field("black", &CanvasLoading::black)
        .method("TransitionIn", nh::content::ArgKind::None, [](CanvasLoading& c, const nh::Value&) { c.TransitionIn(); })
        .method("TransitionOut", &CanvasLoading::TransitionOut);
    // Sentence is a plain struct without the Component base, so it is registered as a record. The
    // type name and its field "sentence" differ only in the case of the first letter.
    r.record<Sentence>("Sentence").field("Character", &Sentence::Character).field("sentence", &Sentence::sentence);
    // DialogData and AvartarData are registered through asset, apart from both the components and
    // the Sentence record.
    r.asset<DialogData>("DialogData").field("sentences", &DialogData::sentences);
    r.asset<AvartarData>("AvartarData").field("itemImages", &AvartarData::itemImages);
    r.component<CanvasDialog>("CanvasDialog")
        .field("dialogData", &CanvasDialog::dialogData)
        .field("avartarData", &CanvasDialog::avartarData)
        .field("avatar", &CanvasDialog::avatar)
        .field("textDialog", &CanvasDialog::textDialog)
        .field("nextBtn", &CanvasDialog::nextBtn)
        .field("SkipButton", &CanvasDialog::SkipButton)
        .field("transition", &CanvasDialog::transition)
        .field("nameSceneUnload", &CanvasDialog::nameSceneUnload)
        .field("tempCount", &CanvasDialog::tempCount)
        .field("sceneToLoad", &CanvasDialog::sceneToLoad)
        .field("isSingleScene", &CanvasDialog::isSingleScene)
        .field("loading", &CanvasDialog::loading)
        .method("NextSentence", &CanvasDialog::NextSentence)
        .method("EndDialog", &CanvasDialog::EndDialog);
    r.component<DialogTrigger>("DialogTrigger")
        .field("parentCanvasGroup", &DialogTrigger::parentCanvasGroup)
        .field("nameSceneDialog", &DialogTrigger::nameSceneDialog)
        .method("StartDialog", &DialogTrigger::StartDialog)
        .method("DisableGameCanvas", &DialogTrigger::DisableGameCanvas);
    // No fields or methods are listed, so through this registration a scene file can name the
    // component but has nothing to set on it.
    r.component<MainGameCanvasParent>("MainGameCanvasParent");
}

// Does the same for the menu, end-of-game and settings types. It shares only the registry with the
// function above, and each type is registered in just one of the two.
void registerMenuAndEndScreens(nh::content::Registry& r) {
    // OnClickPlayButton is the only method registered here; the four mode buttons are listed as
    // fields, with no method of their own.
    r.component<CanvasModeGame>("CanvasModeGame")
        .field("ghostMode", &CanvasModeGame::ghostMode)
        .field("babyMode", &CanvasModeGame::babyMode)
        .field("adultMode", &CanvasModeGame::adultMode)
        .field("nightmareMode", &CanvasModeGame::nightmareMode)
        .field("tilteModeText", &CanvasModeGame::tilteModeText)
        .field("descriptionText", &CanvasModeGame::descriptionText)
        .field("ghostButton", &CanvasModeGame::ghostButton)
        .field("babyButton", &CanvasModeGame::babyButton)
        .field("adultButton", &CanvasModeGame::adultButton)
        .field("nightmareButton", &CanvasModeGame::nightmareButton)
        .field("playButton", &CanvasModeGame::playButton)
        .field("imageDot", &CanvasModeGame::imageDot)
        .field("loadingPanel", &CanvasModeGame::loadingPanel)
        .field("mode", &CanvasModeGame::mode)
        .method("OnClickPlayButton", &CanvasModeGame::OnClickPlayButton);
    // Needs no fields: at start it looks for the Text on its own object.
    r.component<Version>("Version");
    r.component<RateButton>("RateButton");
    // idSFX, fadeTime and Fade are listed again for DoneMissionCanvas below. The two lists are
    // independent, so a name changed in one has to be changed in the other by hand if they are to
    // stay alike.
    r.component<EndGameCanvas>("EndGameCanvas")
        .field("canvasEndgame", &EndGameCanvas::canvasEndgame)
        .field("canvasGroup", &EndGameCanvas::canvasGroup)
        .field("idSFX", &EndGameCanvas::idSFX)
        .field("fadeTime", &EndGameCanvas::fadeTime)
        .field("continueButton", &EndGameCanvas::continueButton)
        .field("GameOverText", &EndGameCanvas::GameOverText)
        .field("liveLeftText", &EndGameCanvas::liveLeftText)
        .field("playerDie", &EndGameCanvas::playerDie)
        .field("GameOver", &EndGameCanvas::GameOver)
        .method("ContinueGame", &EndGameCanvas::ContinueGame)
        .method("Fade", &EndGameCanvas::Fade);
    r.component<DoneMissionCanvas>("DoneMissionCanvas")
        .field("canvas", &DoneMissionCanvas::canvas)
        .field("canvasGroup", &DoneMissionCanvas::canvasGroup)
        .field("idSFX", &DoneMissionCanvas::idSFX)
        .field("fadeTime", &DoneMissionCanvas::fadeTime)
        .method("Fade", &DoneMissionCanvas::Fade);
    r.component<SaveCheckPoint>("SaveCheckPoint")
        .field("isShowContinueButton", &SaveCheckPoint::isShowContinueButton)
        .method("SaveGame", &SaveCheckPoint::SaveGame);
    // "setting" has to be a key that GameSettings::Find knows, or the control warns at start and
    // stays unconnected. On a button, onStart already attaches Toggle to the click; a scene action
    // that also calls Toggle on that click would flip the value twice and leave it unchanged.
    r.component<SettingControl>("SettingControl")
        .field("setting", &SettingControl::setting)
        .field("label", &SettingControl::label)
        .method("Toggle", &SettingControl::Toggle);
    // Has nothing to configure: placing it in a scene is enough, since its onStart loads the
    // settings.
    r.component<ApplyGameSettings>("ApplyGameSettings");
    // The base size and the last applied scale are private and not registered, so both begin at 0
    // and are worked out at run time.
    r.component<ScaledText>("ScaledText");
    r.component<ControlsPanel>("ControlsPanel")
        .field("rows", &ControlsPanel::rows)
        .field("message", &ControlsPanel::message)
        .field("rowHeight", &ControlsPanel::rowHeight)
        .field("columns", &ControlsPanel::columns)
        .field("columnWidth", &ControlsPanel::columnWidth)
        .method("ResetDefaults", &ControlsPanel::ResetDefaults);
    // Only methods are registered. LoadScene lists a "Quit" as well, and each is registered under
    // its own component.
    r.component<GameFlow>("GameFlow").method("MainMenu", &GameFlow::MainMenu).method("Quit", &GameFlow::Quit);
    r.component<CanvasSetting>("CanvasSetting")
        .field("settingCanvas", &CanvasSetting::settingCanvas)
        .field("closebutton", &CanvasSetting::closebutton)
        .field("gameController", &CanvasSetting::gameController)
        .field("yes", &CanvasSetting::yes);
    // A "slider" given in the scene file does not last, because onStart replaces it with the
    // Slider on the component's own object. "Sensitive" is the preference key, so a scene that
    // changes it reads and writes another stored value. Moving the slider does not store anything
    // by itself; that takes a call to Save.
    r.component<SliderMouseLookSensitve>("SliderMouseLookSensitve")
        .field("slider", &SliderMouseLookSensitve::slider)
        .field("Sensitive", &SliderMouseLookSensitve::Sensitive)
        .method("Save", &SliderMouseLookSensitve::Save);
    // Follows the same pattern with "music" as the key. Two of these sliders with the same key
    // would share one stored value.
    r.component<SliderVolumeMusic>("SliderVolumeMusic")
        .field("slider", &SliderVolumeMusic::slider)
        .field("music", &SliderVolumeMusic::music)
        .method("Save", &SliderVolumeMusic::Save);
}

}  // namespace

// The entry point for the folder, as both helpers are local to this source file. A new type has to
// be added to one of them to be registered by this call.
void registerScreensTypes(nh::content::Registry& r) {
    registerLoadingAndDialogs(r);
    registerMenuAndEndScreens(r);
}

}  // namespace game
