#pragma once
// Writes one blackboard variable and succeeds. `variable` names it; exactly one of
// `object`, `float`, `bool`, `vector3`, `int`, `string` gives the value (a literal,
// or "$other" to copy another variable). Fails, with a warning, when the variable
// exists with another type.
#include "engine/bt/ActionTask.h"
#include "engine/bt/Param.h"

namespace nh::bt {

class SetVariable : public ActionTask {
public:
    Param<std::string> variable;
    Param<ObjectRef> objectValue;
    Param<float> floatValue;
    Param<bool> boolValue;
    Param<glm::vec3> vector3Value;
    Param<int> intValue;
    Param<std::string> stringValue;

    void declare(Params& p) override;
    void validate(Validation& v) const override;

protected:
    Status onUpdate() override;
};

}  // namespace nh::bt
