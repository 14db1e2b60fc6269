/*
 * Turns the bot's actions into one-line JSON records, writes them out as they are added while
 * keeping them in memory, and parses such lines back from a file. Writer and reader share a fixed
 * order of fields, so a change to the layout in toJson needs the same change in the patterns of
 * readFile.
 */
#include "app/autoplay/ActionLog.h"

#include "engine/content/ValueText.h"

#include <fmt/format.h>

#include <fstream>
#include <ostream>
#include <regex>

namespace nh::autoplay {

std::string ActionLog::toJson(const ActionLine& l) {
    std::string s = fmt::format("{{\"action\": {}", content::jsonQuote(l.what));
    if (!l.object.empty()) s += ", \"object\": " + content::jsonQuote(l.object);
    s += fmt::format(", \"at\": [{:.2f}, {:.2f}, {:.2f}], \"time\": {:.2f}", l.at.x, l.at.y, l.at.z, l.time);
    if (!l.detail.empty()) s += ", \"detail\": " + content::jsonQuote(l.detail);
    if (!l.path.empty()) {
        s += ", \"path\": [";
        for (std::size_t i = 0; i < l.path.size(); ++i) s += fmt::format("{}[{:.2f}, {:.2f}]", i ? ", " : "", l.path[i].x, l.path[i].y);
        s += "]";
    }
    return s + "}";
}

void ActionLog::add(ActionLine line) {
    // Written before the move below empties the line; std::endl flushes, so a run that dies later
    // still leaves its record.
    if (out_) *out_ << toJson(line) << std::endl;
    lines_.push_back(std::move(line));
}

std::vector<ActionLine> ActionLog::readFile(const std::string& path, std::string& error) {
    std::vector<ActionLine> out;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read '" + path + "'";
        return out;
    }
    // Only the fields this writer puts out, in its own order.
    static const std::regex re(
        R"re(^\{"action": "([^"]*)"(?:, "object": "((?:[^"\\]|\\.)*)")?, "at": \[([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\], "time": ([-0-9.]+))re");
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        // The pattern leaves the end of the line open, so a detail and a path may follow the time;
        // the detail is not read back.
        if (!std::regex_search(text, m, re)) continue;
        ActionLine l;
        l.what = m[1];
        l.object = m[2];
        l.at = {std::stof(m[3]), std::stof(m[4]), std::stof(m[5])};
        l.time = std::stod(m[6]);
        static const std::regex corner(R"re(\[([-0-9.]+), ([-0-9.]+)\])re");
        if (auto at = text.find("\"path\": ["); at != std::string::npos) {
            // 9 is the length of the searched text, so "path": [[1.00, 2.00], [3.00, 2.00]] gives
            // the corners (1, 2) and (3, 2).
            const std::string rest = text.substr(at + 9);
            for (std::sregex_iterator it(rest.begin(), rest.end(), corner), end; it != end; ++it)
                l.path.push_back({std::stof((*it)[1]), std::stof((*it)[2])});
        }
        out.push_back(std::move(l));
    }
    return out;
}

}  // namespace nh::autoplay
