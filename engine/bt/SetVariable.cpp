/*
 * Copies the one value field the asset set into a blackboard variable looked up by name at run
 * time. validate() insists on a single source, and onUpdate() relies on that when it takes the
 * first set field.
 */
#include "engine/bt/SetVariable.h"

#include "engine/bt/Blackboard.h"
#include "engine/bt/Params.h"
#include "engine/bt/Validation.h"

namespace nh::bt {

void SetVariable::declare(Params& p) {
    p.require("variable", variable)
        .add("object", objectValue)
        .add("float", floatValue)
        .add("bool", boolValue)
        .add("vector3", vector3Value)
        .add("int", intValue)
        .add("string", stringValue);
}

void SetVariable::validate(Validation& v) const {
    // Each bool adds 0 or 1, and bound fields count as set, so giving both 'float' and 'int' makes
    // 2 and is rejected.
    int given = objectValue.isSet() + floatValue.isSet() + boolValue.isSet() + vector3Value.isSet() +
                intValue.isSet() + stringValue.isSet();
    if (given != 1)
        v.error("", "SetVariable needs exactly one of 'object', 'float', 'bool', 'vector3', 'int', 'string'");
    if (variable.get().empty() && !variable.isBound()) v.error("variable", "must name a variable");
}

Status SetVariable::onUpdate() {
    const std::string& name = variable.get();
    Value value;
    // The chosen field decides which alternative Value holds, and with it the type being written.
    if (objectValue.isSet()) value = objectValue.get();
    else if (floatValue.isSet()) value = floatValue.get();
    else if (boolValue.isSet()) value = boolValue.get();
    else if (vector3Value.isSet()) value = vector3Value.get();
    else if (intValue.isSet()) value = intValue.get();
    else value = stringValue.get();
    return blackboard().setValue(name, std::move(value)) ? Status::Success : Status::Failure;
}

}  // namespace nh::bt
