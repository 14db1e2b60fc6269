/*
 * Sends each line to a console logger on standard error, unless muted, and then to the registered
 * listeners. Both live in one LogState made on first use. A LogCapture is such a listener for as
 * long as it exists, so it stores lines even while the console is muted.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace nh {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    bool consoleEnabled = true;
    int nextId = 1;
    std::vector<std::pair<int, log::Listener>> listeners;

    LogState() {
        // The _st logger takes no lock, so lines must be written from one thread at a time.
        console = spdlog::stderr_logger_st("nighthouse");
        console->set_pattern("%L %v");
        console->set_level(spdlog::level::info);
    }
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

namespace log {

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (s.consoleEnabled) {
        switch (level) {
            // The text goes in as an argument, so braces in it are not read as format fields.
            case LogLevel::Info: s.console->info("{}", text); break;
            case LogLevel::Warning: s.console->warn("{}", text); break;
            case LogLevel::Error: s.console->error("{}", text); break;
        }
    }
    if (s.listeners.empty()) return;
    LogLine line{level, std::string(text)};
    // Copy: a listener may remove itself while being called.
    auto listeners = s.listeners;
    // A listener removed by an earlier one during this loop still gets the current line.
    for (auto& [id, fn] : listeners) fn(line);
}

void setConsoleOutput(bool enabled) { state().consoleEnabled = enabled; }

int addListener(Listener listener) {
    LogState& s = state();
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void removeListener(int id) {
    auto& l = state().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](auto& p) { return p.first == id; }), l.end());
}

}  // namespace log

LogCapture::LogCapture() {
    id_ = log::addListener([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { log::removeListener(id_); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

bool LogCapture::containsSubstring(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

// The limit counts input bytes, not output: a quote becomes the four characters \x22, so the
// result can be longer than limit.
std::string log::printable(std::string_view text, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        // As a signed char, bytes from 0x80 up would be negative and print with a minus sign.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\')
            out += fmt::format("\\x{:02x}", c);
        else
            out += static_cast<char>(c);
    }
    if (text.size() > limit) out += "...";
    return out;
}

}  // namespace nh
