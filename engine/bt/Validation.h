#pragma once
// Receives the complaints of Task::validate about the literal values a tree asset
// gave; each is reported at the place of the parameter it names.
#include <string>
#include <string_view>

namespace nh::bt {

class Validation {
public:
    virtual ~Validation() = default;
    // `param` names the parameter at fault; empty points at the task itself.
    virtual void error(std::string_view param, std::string message) = 0;
};

}  // namespace nh::bt
