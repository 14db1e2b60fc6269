#pragma once
// The engine's diagnostic log: plain text lines at info, warning or error level.
// Tests and the scenario runner read what was logged through LogCapture.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nh {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {
void write(LogLevel level, std::string_view text);

template <typename... Args>
void info(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void warn(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void error(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}
inline void info(std::string_view text) { write(LogLevel::Info, text); }
inline void warn(std::string_view text) { write(LogLevel::Warning, text); }
inline void error(std::string_view text) { write(LogLevel::Error, text); }

// Outside text made safe for a log line: bytes other than printable ASCII, quotes
// and backslashes are written as \xNN, and text past `limit` bytes is cut off
// with "...", so a crafted name or address can neither forge lines nor flood them.
std::string printable(std::string_view text, std::size_t limit = 120);

// Lines go to standard error unless muted (the scenario runner prints its own).
void setConsoleOutput(bool enabled);

// A listener sees every line; used by the scenario runner's --trace.
using Listener = std::function<void(const LogLine&)>;
int addListener(Listener listener);
void removeListener(int id);
}  // namespace log

// Collects every line logged while it lives (nested captures each see all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;   // a line equal to text
    int count(std::string_view text) const;       // lines equal to text
    bool containsSubstring(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace nh
