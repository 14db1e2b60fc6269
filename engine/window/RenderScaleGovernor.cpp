#include "engine/window/RenderScaleGovernor.h"

#include <algorithm>

namespace nh {

namespace {
// A frame counts as slow above this share of the budget, and as leaving time to
// spare below this one: a scale that just fits is kept rather than flipped.
constexpr double kOver = 1.02, kUnder = 0.75;
// A decision needs this many frames (a window closed by one long stall waits for more).
constexpr int kFewestFrames = 10;
// The longest wait between two tries of a higher scale, in seconds.
constexpr double kLongestProbe = 80.0;
}  // namespace

RenderScaleGovernor::RenderScaleGovernor(const Settings& settings)
    : s_(settings), scale_(settings.top) {
    s_.floor = std::min(s_.floor, s_.top);
}

float RenderScaleGovernor::frame(double seconds) {
    ++frames_;
    if (seconds > s_.budget * kOver) ++slow_;
    if (seconds < s_.budget * kUnder) ++fast_;
    since_ += std::min(seconds, s_.hold);  // a long stall still closes only one window
    if (since_ < s_.hold || frames_ < kFewestFrames) return scale_;
    // Each window of `hold` seconds decides once, by most of its frames: a rare stall
    // is outvoted.
    const float eps = s_.step * 0.01f;
    const bool slow = slow_ * 2 > frames_, fast = fast_ * 10 >= frames_ * 9;
    steady_ += since_;
    frames_ = slow_ = fast_ = 0;
    since_ = 0.0;
    if (slow && scale_ > s_.floor + eps) {
        scale_ = std::max(s_.floor, scale_ - s_.step);
        // Slow right after trying a step up: wait twice as long before the next try.
        probeAfter_ = probing_ ? std::min(probeAfter_ * 2.0, kLongestProbe) : probeAfter_;
        probing_ = false;
        steady_ = 0.0;
    } else if (scale_ < s_.top - eps && (fast || steady_ >= probeAfter_)) {
        // Time to spare, or a while without a slow window: a frame rate held by the
        // display's refresh shows no spare time, so a step up is tried now and then.
        probing_ = !fast;
        scale_ = std::min(s_.top, scale_ + s_.step);
        steady_ = 0.0;
    } else if (!slow) {
        probing_ = false;
    }
    return scale_;
}

}  // namespace nh
