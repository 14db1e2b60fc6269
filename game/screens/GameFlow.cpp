/*
 * Leaves the level through SceneFlow or ends the program through Application.
 */
#include "game/screens/GameFlow.h"

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "game/core/GameController.h"
#include "game/screens/SceneFlow.h"

namespace game {

void GameFlow::MainMenu() {
    nh::World& w = world();  // this component goes with the level
    // A level without a controller has nothing to resume, so the time scale is set directly.
    if (auto* gc = w.findFirst<GameController>()) gc->ResumeGame();
    else w.time().setTimeScale(1.f);
    w.system<SceneFlow>().LoadScene("Main", SceneFlow::Mode::Single);
}

void GameFlow::Quit() { world().system<nh::Application>().quit(); }

}  // namespace game
