#pragma once
// `nighthouse check`: loads scenes (and every asset they name) without running
// them and reports every error with its place; `--components` lists what scenes
// may use.
#include <iosfwd>
#include <string>
#include <vector>

namespace nh::content {
class Registry;
}

namespace nh::app {

class Checker {
public:
    Checker(const content::Registry& registry, std::ostream& out, std::ostream& err);

    // Every scene of the build's list (or those named; a name ending in .yaml is a
    // file). 0 when clean, 1 with errors.
    int checkScenes(const std::vector<std::string>& scenes);
    // One JSON object per registered type: name, kind, fields (name, type, default),
    // operations and static values. Returns 0.
    int listComponents();

private:
    const content::Registry& registry_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace nh::app
