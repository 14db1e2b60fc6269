#pragma once
// The behaviour-tree tasks that act in the scene: MoveTo and Patrol (straight
// steering or the navigation agent), CanSeeObject (a physics line of sight) and
// SetAnimatorTrigger. They live apart from the tree runtime, which needs none of
// physics, navigation or rendering.

namespace nh::bt {

class TaskRegistry;

void registerSceneTasks(TaskRegistry& registry);
// Into TaskRegistry::global(), once (the engine's type registration calls it).
void registerSceneTasks();

}  // namespace nh::bt
