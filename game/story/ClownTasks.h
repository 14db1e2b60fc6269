#pragma once
// Registers the clown's game tasks (CheckHeightTarget, CheckStateTarget,
// GoToFrontDoor) with the behaviour-tree runtime's global task registry. Safe to
// call more than once.
namespace game {

void registerClownTasks();

}  // namespace game
