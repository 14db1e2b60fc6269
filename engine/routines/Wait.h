#pragma once
// What a routine waits for before its next step.

namespace nh {

struct Wait {
    enum class Kind {
        NextFrame,    // the routine phase of the next frame
        GameSeconds,  // seconds of game time (stand still at time scale 0)
        RealSeconds,  // seconds of real time (run on while paused)
        EndOfFrame,   // the end of this frame, after rendering
        FixedStep,    // after the next fixed step
    };
    Kind kind = Kind::NextFrame;
    float seconds = 0.f;

    static Wait frame() { return {Kind::NextFrame, 0.f}; }
    static Wait gameSeconds(float s) { return {Kind::GameSeconds, s}; }
    static Wait realSeconds(float s) { return {Kind::RealSeconds, s}; }
    static Wait endOfFrame() { return {Kind::EndOfFrame, 0.f}; }
    static Wait fixedStep() { return {Kind::FixedStep, 0.f}; }
};

}  // namespace nh
