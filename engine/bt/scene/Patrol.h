#pragma once
// Walks the tree's object from waypoint to waypoint in list order at `speed`,
// pausing `pause` seconds at each. With `loop` (the default) it goes round forever
// and keeps running; without, it succeeds at the last waypoint. The patrol keeps
// its place when it is interrupted: started again, it heads for the waypoint it
// was going to. Waypoints that are gone (or out of reach) are skipped; with none
// left it fails. Moves like MoveTo (see Mover.h).
#include "engine/bt/ActionTask.h"
#include "engine/bt/scene/Mover.h"
#include "engine/bt/Param.h"

#include <cstddef>
#include <vector>

namespace nh::bt {

class Patrol : public ActionTask {
public:
    std::vector<Param<ObjectRef>> waypoints;
    Param<float> speed{1.5f};
    Param<float> stoppingDistance{0.2f};
    Param<float> pause{0.f};
    Param<bool> loop{true};

    void declare(Params& p) override;
    void validate(Validation& v) const override;

    std::size_t currentWaypoint() const { return index_; }

protected:
    void onStart() override;
    Status onUpdate() override;
    void onEnd(Status result, bool interrupted) override { mover_.release(interrupted); }

private:
    bool advance();  // true when the list wrapped round

    Mover mover_;
    std::size_t index_ = 0;
    std::size_t unreachable_ = 0;  // waypoints out of reach in a row
    bool pausing_ = false;
    double pauseEnds_ = 0.0;
};

}  // namespace nh::bt
