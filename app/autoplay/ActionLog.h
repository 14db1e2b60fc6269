#pragma once
// The bot's record: one JSON object per line for every action (what, on which
// object, where the player stood, the game time), kept for the summary and for
// drawing the route on the map.
#include <glm/glm.hpp>

#include <iosfwd>
#include <string>
#include <vector>

namespace nh::autoplay {

struct ActionLine {
    std::string what;    // walk, use, tap, drag, read, hide, leave, flee, caught, done, stuck, ...
    std::string object;  // the object's path, or the widget tapped
    glm::vec3 at{0.f};   // where the player stood
    double time = 0.0;   // game time
    std::string detail;
    std::vector<glm::vec2> path;  // a walk's corners on the floor plane (x, z)
};

class ActionLog {
public:
    // `out` may be null: the lines are only kept.
    explicit ActionLog(std::ostream* out) : out_(out) {}

    void add(ActionLine line);
    const std::vector<ActionLine>& lines() const { return lines_; }

    static std::string toJson(const ActionLine& line);
    // Reads a record written by toJson, line by line; lines that are not actions are skipped.
    static std::vector<ActionLine> readFile(const std::string& path, std::string& error);

private:
    std::ostream* out_;
    std::vector<ActionLine> lines_;
};

}  // namespace nh::autoplay
