#pragma once
// The run's trace: every log line (kept for log expectations, written with
// --trace) and, with --trace, every sound a source makes and every music change
// (engine/audio's observers), every analytics event and every quit request, each
// as one JSON line with its frame and times. Analytics events are also kept by
// name for `$analytics`, with or without --trace.
#include <iosfwd>
#include <string>
#include <vector>

namespace nh {
class World;
struct SoundEvent;
struct MusicEvent;
struct AnalyticsEvent;
}  // namespace nh

namespace nh::app {

class ScenarioTrace {
public:
    // Starts listening; `world` is read for frame and times. The names of analytics
    // events are appended to `analytics`.
    ScenarioTrace(World& world, std::ostream& out, bool trace, std::vector<std::string>& analytics);
    ~ScenarioTrace();
    ScenarioTrace(const ScenarioTrace&) = delete;
    ScenarioTrace& operator=(const ScenarioTrace&) = delete;

    std::vector<std::string>& logSinceExpect() { return logSinceExpect_; }

private:
    std::string when() const;
    void sound(const SoundEvent& e);
    void music(const MusicEvent& e);
    void analytics(const AnalyticsEvent& e);

    World& world_;
    std::ostream& out_;
    bool trace_;
    int logListener_ = -1;
    int soundObserver_ = -1;
    int musicObserver_ = -1;
    int analyticsObserver_ = -1;
    std::vector<std::string>& analytics_;
    int quitHook_ = -1;
    int quitRequests_ = 0;
    std::vector<std::string> logSinceExpect_;
};

}  // namespace nh::app
