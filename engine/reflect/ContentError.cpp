/*
 * Turns content errors into text: joinErrors calls toString on each one and puts line breaks
 * between them, none after the last.
 */
#include "engine/reflect/ContentError.h"

namespace nh::content {

std::string ContentError::toString() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    return s + ": " + message;
}

std::string joinErrors(const ContentErrors& errors) {
    std::string s;
    for (auto& e : errors) {
        if (!s.empty()) s += "\n";
        s += e.toString();
    }
    return s;
}

}  // namespace nh::content
