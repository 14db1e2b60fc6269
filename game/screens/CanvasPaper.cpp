/*
 * Shows and hides the note by switching the canvas's enabled flag: opening sets the text before
 * the canvas comes on, and closing empties it after the canvas has gone off.
 */
#include "game/screens/CanvasPaper.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace game {

void CanvasPaper::onStart() {
    // A canvas already assigned is kept; the one on this object is only the fallback.
    if (!canvasParent) canvasParent = nh::Ref<nh::Canvas>(getComponent<nh::Canvas>());
    if (nh::Button* b = closeButton.get()) {
        nh::Ref<CanvasPaper> self(this);
        b->onClick.addListener([self] {
            if (CanvasPaper* p = self.get()) p->ClosePaper();
        });
    }
}

void CanvasPaper::ShowPaper(const std::string& text) {
    if (nh::Text* t = textMessage.get()) t->setText(text);
    if (nh::Canvas* c = canvasParent.get()) c->setEnabled(true);
}

void CanvasPaper::ClosePaper() {
    if (nh::Canvas* c = canvasParent.get()) c->setEnabled(false);
    if (nh::Text* t = textMessage.get()) t->setText({});
}

}  // namespace game
