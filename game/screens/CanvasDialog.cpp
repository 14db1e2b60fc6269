/*
 * Uses tempCount as a cursor over the sentences: onStart shows the first one itself, each Next
 * shows the one at the cursor and moves on, and running past the end calls EndDialog. From there
 * AfterEndFade follows the fade, and LoadSceneAfterTransition follows a further delay if the
 * dialog is a scene of its own.
 */
#include "game/screens/CanvasDialog.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Fade.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/CanvasLoading.h"
#include "game/screens/MainGameCanvasParent.h"
#include "game/screens/SceneFlow.h"

namespace game {

void CanvasDialog::onDestroy() {
    // A dialog can be destroyed without having started; counted_ makes sure that Running is
    // lowered only by a dialog that raised it.
    if (counted_) --Running;
    counted_ = false;
}

void CanvasDialog::onStart() {
    if (!counted_) ++Running;
    counted_ = true;
    if (nh::Button* b = nextBtn.get()) b->onClick.addListener([self = nh::Ref<CanvasDialog>(this)] {
        if (self) self->NextSentence();
    });
    if (nh::Button* b = SkipButton.get()) b->onClick.addListener([self = nh::Ref<CanvasDialog>(this)] {
        if (self) self->EndDialog();
    });
    if (nh::Image* img = transition.get()) {
        img->color = nh::Color(0.f, 0.f, 0.f, 1.f);
        nh::ui::fadeAlpha(*img, 0.f, kFadeSeconds);
    }
    NextSentence();
}

void CanvasDialog::NextSentence() {
    if (ending_) return;  // the end has begun: Next is ignored
    std::size_t count = dialogData ? dialogData->sentences.size() : 0;
    // With two sentences, onStart leaves the cursor at 1, the first Next at 2, and the second Next
    // ends the dialog because 2 >= 2. Missing dialog data counts as zero sentences, so the dialog
    // then ends at once.
    if (tempCount < 0 || static_cast<std::size_t>(tempCount) >= count) {
        if (nh::Button* b = nextBtn.get()) b->interactable = false;
        EndDialog();
        return;
    }
    const Sentence& s = dialogData->sentences[static_cast<std::size_t>(tempCount)];
    if (nh::Text* t = textDialog.get()) t->setText(s.sentence);
    bool known = avartarData && s.Character >= 0 &&
                 static_cast<std::size_t>(s.Character) < avartarData->itemImages.size();
    if (known) {
        if (nh::Image* a = avatar.get()) a->overrideSprite = avartarData->itemImages[static_cast<std::size_t>(s.Character)];
    } else {
        // The sentence still shows; the portrait stays as it was.
        nh::log::warn("CanvasDialog: no portrait for character {}", s.Character);
    }
    ++tempCount;
}

void CanvasDialog::EndDialog() {
    if (ending_) return;  // a second Skip would unload or load twice
    ending_ = true;
    nh::Image* img = transition.get();
    // Without a transition image there is no fade to wait for, so the end continues directly.
    if (!img) {
        AfterEndFade();
        return;
    }
    nh::ui::fadeAlpha(*img, 1.f, kFadeSeconds).onComplete([self = nh::Ref<CanvasDialog>(this)] {
        if (self) self->AfterEndFade();
    });
}

void CanvasDialog::AfterEndFade() {
    if (isSingleScene) {
        // The delay starts when the fade is over, so the next scene is requested 3 + 3.5 = 6.5
        // seconds after the end began.
        world().delayedCalls().invoke(*this, "LoadSceneAfterTransition", kNextSceneDelay,
                                      [this] { LoadSceneAfterTransition(); });
        return;
    }
    world().system<SceneFlow>().UnloadSceneAsync(nameSceneUnload);
    if (auto* parent = world().findFirst<MainGameCanvasParent>())
        if (auto* anim = parent->getComponent<nh::Animator>()) anim->setTrigger("Out");
    if (auto* loadingCanvas = world().findFirst<CanvasLoading>()) loadingCanvas->TransitionOut();
    else nh::log::warn("CanvasDialog: no CanvasLoading in the loaded scenes");
}

void CanvasDialog::LoadSceneAfterTransition() {
    if (nh::Text* t = loading.get()) t->object().setActive(true);
    world().system<SceneFlow>().LoadScene(sceneToLoad, SceneFlow::Mode::Single);
}

}  // namespace game
