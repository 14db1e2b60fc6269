#pragma once
// The level's death screen. When the player's dead flag turns true it waits 3 s,
// plays its sound, shows "Rest <lives>" or "GameOver", fades in over fadeTime,
// holds 3 s and continues: with lives left the player is put back at the start,
// the clown comes back elsewhere, the blood is cleared and the screen fades out;
// with none, "Main" is loaded.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

#include <string>

namespace nh {
class Canvas;
class CanvasGroup;
class Button;
class Text;
}  // namespace nh

namespace game {

class PlayerDie;

class EndGameCanvas : public nh::Component {
public:
    static constexpr float kWaitBeforeText = 3.f;
    static constexpr float kHoldShown = 3.f;

    nh::Ref<nh::Canvas> canvasEndgame;
    nh::Ref<nh::CanvasGroup> canvasGroup;
    int idSFX = 0;
    float fadeTime = 0.f;
    nh::Ref<nh::Button> continueButton;
    nh::Ref<nh::Text> GameOverText;
    nh::Ref<nh::Text> liveLeftText;
    nh::Ref<PlayerDie> playerDie;
    std::string GameOver = "GameOver";

    void onStart() override;
    void ContinueGame();
    void Fade();

    // The text for the lives left after a death.
    std::string LivesText(int lives) const;

private:
    nh::Routine FadeIn();
    nh::Routine FadeOut();
    void setAlpha(float a);
};

}  // namespace game
