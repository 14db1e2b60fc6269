#pragma once
// Writes `message` to the engine log at `level` ("info", "warning" or "error")
// and succeeds. Registered as "Log".
#include "engine/bt/ActionTask.h"
#include "engine/bt/Param.h"

namespace nh::bt {

class LogTask : public ActionTask {
public:
    Param<std::string> message;
    Param<std::string> level{"info"};

    void declare(Params& p) override;
    void validate(Validation& v) const override;

protected:
    Status onUpdate() override;
};

}  // namespace nh::bt
