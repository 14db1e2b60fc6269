#pragma once
// What every task of one running tree shares: its blackboard, the object that runs
// it and the tree's own clock (game time summed from the frames' deltas).
#include <string>

namespace nh {
class SceneObject;
}

namespace nh::bt {

class Blackboard;

struct TreeContext {
    Blackboard* blackboard = nullptr;
    SceneObject* agent = nullptr;  // null when a tree runs without an object (tests, tools)
    double time = 0.0;             // seconds of game time since the tree was instantiated
    float deltaTime = 0.f;         // the current frame's step
    std::string treeName;          // for log lines
    std::string failedTask;        // the task that threw, if one did
};

}  // namespace nh::bt
