#pragma once
// Holds the frame rate by the world's render scale: while frames take longer than
// the frame budget the world is shaded at a lower scale, a step at a time down to
// a floor; with time to spare it goes back up, never above the scale asked for.
// A frame rate held by the display's refresh shows no spare time, so below the top
// a step up is tried after 5 s without a slow half second (and, when that proves
// slow, after twice as long each time, up to 80 s).
// Pure arithmetic on the real time each frame took; the window applies the scale.
namespace nh {

class RenderScaleGovernor {
public:
    struct Settings {
        float top = 0.35f;           // the scale asked for: never above it
        float floor = 0.25f;         // never below it
        float step = 0.05f;
        double budget = 1.0 / 60.0;  // seconds a frame may take
        double hold = 0.5;           // seconds of frames each decision looks at
    };

    explicit RenderScaleGovernor(const Settings& settings);
    // One drawn frame took `seconds` of real time; returns the scale for the next.
    float frame(double seconds);
    float scale() const { return scale_; }

private:
    Settings s_;
    float scale_;
    // The window of frames since the last decision.
    double since_ = 0.0;
    int frames_ = 0, slow_ = 0, fast_ = 0;
    // Seconds without a change; below the top a step up is tried after `probeAfter_`.
    double steady_ = 0.0, probeAfter_ = 5.0;
    bool probing_ = false;  // the last change was such a try
};

}  // namespace nh
