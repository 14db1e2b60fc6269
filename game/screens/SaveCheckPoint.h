#pragma once
// Stores two presence flags when a scene-wired checkpoint is reached: the
// continue-button key and one named after the checkpoint's scene. Existing keys
// stay as they are.
#include "engine/core/Component.h"

#include <string>

namespace game {

class SaveCheckPoint : public nh::Component {
public:
    std::string isShowContinueButton = "isShowContinueButton";
    void SaveGame(const std::string& nameScene);
};

}  // namespace game
