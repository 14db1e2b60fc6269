#pragma once
// One problem found while reading content: where it is and what is wrong.
#include <string>
#include <vector>

namespace nh::content {

struct ContentError {
    std::string file;  // as given (a content path or a file path)
    int line = 0;      // 1-based; 0 when the problem is the whole file
    int column = 0;
    std::string message;

    // "scenes/house.yaml:12:7: message" (without line and column when unknown).
    std::string toString() const;
};

using ContentErrors = std::vector<ContentError>;

// Every error on its own line.
std::string joinErrors(const ContentErrors& errors);

}  // namespace nh::content
