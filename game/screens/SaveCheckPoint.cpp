/*
 * Marks the continue key before checking the scene name, so an empty name still leaves that key
 * marked.
 */
#include "game/screens/SaveCheckPoint.h"

#include "engine/core/Log.h"
#include "game/core/Prefs.h"

namespace game {

void SaveCheckPoint::SaveGame(const std::string& nameScene) {
    Prefs::MarkPresent(isShowContinueButton);
    if (nameScene.empty()) {
        nh::log::warn("SaveCheckPoint: no scene name given");
        return;
    }
    Prefs::MarkPresent(nameScene);
}

}  // namespace game
