/*
 * Packs the scene load and the hiding of the interface into one callback for
 * CanvasLoading::TransitionIn, and runs it directly when no CanvasLoading is found, so the dialog
 * still opens without the fade.
 */
#include "game/screens/DialogTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screens/CanvasLoading.h"
#include "game/screens/SceneFlow.h"

namespace game {

void DialogTrigger::StartDialog() {
    CanvasLoading* loading = world().findFirst<CanvasLoading>();
    // The callback may run after this trigger is gone; the Ref then yields null and neither step
    // happens.
    nh::Ref<DialogTrigger> self(this);
    auto open = [self] {
        DialogTrigger* t = self.get();
        if (!t) return;
        t->world().system<SceneFlow>().LoadSceneAsync(t->nameSceneDialog, SceneFlow::Mode::Additive);
        t->DisableGameCanvas();
    };
    if (!loading) {
        nh::log::warn("DialogTrigger: no CanvasLoading in the loaded scenes");
        open();
        return;
    }
    loading->TransitionIn(open);
}

void DialogTrigger::DisableGameCanvas() {
    nh::CanvasGroup* group = parentCanvasGroup.get();
    if (!group) return;
    if (auto* anim = group->getComponent<nh::Animator>()) anim->setTrigger("In");
}

}  // namespace game
