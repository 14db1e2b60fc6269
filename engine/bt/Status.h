#pragma once
// What a task reports each time it is ticked.
#include <ostream>

namespace nh::bt {

enum class Status { Success, Failure, Running };

constexpr const char* statusName(Status s) {
    switch (s) {
        case Status::Success: return "Success";
        case Status::Failure: return "Failure";
        case Status::Running: return "Running";
    }
    return "?";
}

inline std::ostream& operator<<(std::ostream& os, Status s) { return os << statusName(s); }

}  // namespace nh::bt
