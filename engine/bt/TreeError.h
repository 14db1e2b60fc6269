#pragma once
// A content error of a tree asset, with its place (1-based line and column; 0 when
// the error has no place in the text).
#include <string>

namespace nh::bt {

struct TreeError {
    std::string source;  // file path or the name given to a string
    int line = 0;
    int column = 0;
    std::string message;

    // "trees/clown.yaml:4:9: unknown task 'Wiat'"
    std::string text() const {
        if (line <= 0) return source + ": " + message;
        return source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
    }
};

}  // namespace nh::bt
