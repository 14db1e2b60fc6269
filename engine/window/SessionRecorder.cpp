/*
 * Sits between the game and another input backend, passing its events through while keeping a copy
 * of them by frame number. poll() does the recording, one call per frame, and steps() later writes
 * the copies as YAML list items that alternate between frame counts and event lists, using
 * eventText() for the single events.
 */
#include "engine/window/SessionRecorder.h"

#include <fmt/format.h>

namespace nh {

namespace {

// The switch has no default, so a compiler can warn when a new kind is missing. Such a kind also
// needs its fields chosen in eventText().
const char* kindName(InputEvent::Kind k) {
    switch (k) {
        case InputEvent::Kind::KeyDown: return "KeyDown";
        case InputEvent::Kind::KeyUp: return "KeyUp";
        case InputEvent::Kind::MouseMove: return "MouseMove";
        case InputEvent::Kind::MouseButtonDown: return "MouseButtonDown";
        case InputEvent::Kind::MouseButtonUp: return "MouseButtonUp";
        case InputEvent::Kind::TouchBegin: return "TouchBegin";
        case InputEvent::Kind::TouchMove: return "TouchMove";
        case InputEvent::Kind::TouchEnd: return "TouchEnd";
        case InputEvent::Kind::TouchCancel: return "TouchCancel";
        case InputEvent::Kind::ButtonDown: return "ButtonDown";
        case InputEvent::Kind::ButtonUp: return "ButtonUp";
        case InputEvent::Kind::Text: return "Text";
        case InputEvent::Kind::MouseWheel: return "MouseWheel";
        case InputEvent::Kind::MouseDelta: return "MouseDelta";
        case InputEvent::Kind::PadButtonDown: return "PadButtonDown";
        case InputEvent::Kind::PadButtonUp: return "PadButtonUp";
        case InputEvent::Kind::PadAxis: return "PadAxis";
        case InputEvent::Kind::PadConnected: return "PadConnected";
        case InputEvent::Kind::PadDisconnected: return "PadDisconnected";
    }
    return "KeyDown";
}

// A double-quoted YAML text with the characters that need it escaped.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    // Read as unsigned, the bytes of UTF-8 text are 0x80 or more and are copied unchanged; as
    // negative chars they would pass for control characters. A newline becomes \x0a.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c < 0x20) {
            out += fmt::format("\\x{:02x}", c);
            continue;
        }
        out += static_cast<char>(c);
    }
    return out + "\"";
}

}  // namespace

// Frames count from 1. A frame without events stores nothing, and steps() recovers it from the gap
// in the numbers.
void SessionRecorder::poll(std::vector<InputEvent>& out) {
    ++frames_;
    // An index, because the inner poll may reallocate the vector. Events that were there before
    // the call are not recorded.
    const std::size_t first = out.size();
    inner_->poll(out);
    if (out.size() > first) recorded_.emplace_back(frames_, std::vector<InputEvent>(out.begin() + first, out.end()));
}

// Writes just the fields its kind uses, such as {kind: MouseButtonDown, button: 0, at: [100.5,
// 20.5]}. A TouchCancel has a finger but no position.
std::string SessionRecorder::eventText(const InputEvent& e) {
    using K = InputEvent::Kind;
    std::string t = fmt::format("{{kind: {}", kindName(e.kind));
    if (e.kind == K::KeyDown || e.kind == K::KeyUp || e.kind == K::ButtonDown || e.kind == K::ButtonUp ||
        e.kind == K::Text || e.kind == K::PadButtonDown || e.kind == K::PadButtonUp || e.kind == K::PadAxis ||
        e.kind == K::PadConnected)
        t += ", key: " + quoted(e.key);
    if (e.kind == K::MouseButtonDown || e.kind == K::MouseButtonUp) t += fmt::format(", button: {}", e.button);
    if (e.kind == K::TouchBegin || e.kind == K::TouchMove || e.kind == K::TouchEnd || e.kind == K::TouchCancel)
        t += fmt::format(", finger: {}", e.finger);
    if (e.kind == K::MouseMove || e.kind == K::MouseButtonDown || e.kind == K::MouseButtonUp ||
        e.kind == K::TouchBegin || e.kind == K::TouchMove || e.kind == K::TouchEnd || e.kind == K::MouseWheel ||
        e.kind == K::MouseDelta || e.kind == K::PadAxis)  // the wheel's steps, the mouse's motion, the axis value in x
        t += fmt::format(", at: [{}, {}]", e.position.x, e.position.y);  // shortest text that reads back as the float
    return t + "}";
}

// With events in frames 1 and 4 of 6, this gives events, frames: 3, events, frames: 3, and the
// counts add up to the total.
std::string SessionRecorder::steps(std::int64_t totalFrames) const {
    std::string out;
    std::int64_t done = 0;
    for (const auto& [frame, events] : recorded_) {
        // Events polled in frame n are queued after frame n - 1, so that frame n reads them.
        if (frame - 1 > done) out += fmt::format("  - frames: {}\n", frame - 1 - done);
        // Counts the frames already written; the frame that reads these events falls into the next
        // count.
        done = frame - 1;
        out += "  - events: [";
        for (std::size_t i = 0; i < events.size(); ++i) out += (i ? ", " : "") + eventText(events[i]);
        out += "]\n";
    }
    // Covers the frame that reads the last events and any quiet ones after it.
    if (totalFrames > done) out += fmt::format("  - frames: {}\n", totalFrames - done);
    return out;
}

}  // namespace nh
