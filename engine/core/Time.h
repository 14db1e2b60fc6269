#pragma once
// Frame time. Game time is scaled by timeScale and stops at 0; real (unscaled)
// time always runs. Inside a fixed step deltaTime() is the fixed step length.
#include <chrono>
#include <cstdint>

namespace nh {

class Time {
public:
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float smoothDeltaTime() const { return deltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0.f ? 0.f : s; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float s) { if (s > 0.f) fixedDeltaTime_ = s; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(float s) { if (s > 0.f) maximumDeltaTime_ = s; }

    double time() const { return inFixedStep_ ? fixedTime_ : time_; }   // game seconds since start
    double unscaledTime() const { return unscaledTime_; }                // real seconds since start
    double realtimeSinceStartup() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class World;
    float deltaTime_ = 0.f;
    float unscaledDeltaTime_ = 0.f;
    float timeScale_ = 1.f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.f / 3.f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

// The simulated clock of headless runs: frame n since the clock started ends at
// start + n × (1/fps), computed in double precision rather than summed, so that a
// wait of k frames' length is k frames at any rate. Game time counts scaled frames
// the same way (whole frames while the time scale is 1).
class SimulatedClock {
public:
    void restart(int fps, double realStart, double gameStart) {
        frameLength_ = 1.0 / fps;
        realStart_ = realStart;
        gameStart_ = gameStart;
        frames_ = 0;
        scaledFrames_ = 0.0;
    }
    double frameLength() const { return frameLength_; }
    // Advances one frame of which `gameFraction` (time scale, clamping) counts as game time.
    void advance(double gameFraction) {
        ++frames_;
        scaledFrames_ += gameFraction;
    }
    double realTime() const { return realStart_ + static_cast<double>(frames_) * frameLength_; }
    double gameTime() const { return gameStart_ + scaledFrames_ * frameLength_; }

private:
    double frameLength_ = 1.0 / 60.0;
    double realStart_ = 0.0, gameStart_ = 0.0;
    std::int64_t frames_ = 0;
    double scaledFrames_ = 0.0;
};

// Real elapsed time between calls, for the window.
class RealClock {
public:
    RealClock() : last_(std::chrono::steady_clock::now()) {}
    float tick() {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return dt;
    }

private:
    std::chrono::steady_clock::time_point last_;
};

}  // namespace nh
