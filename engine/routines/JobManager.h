#pragma once
// Routines run as jobs that can be paused and resumed as a group.
//
// A job steps its routine once per frame (the frame's job phase) while it is not
// paused. Pausing holds back the next step: a wait that the routine has already
// begun keeps running down (in real time for a real-time wait), and the step
// after it is taken on the first frame after the resume. A job ends with its
// host object (and so with the host's scene).
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/routines/Enumerator.h"
#include "engine/routines/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace nh {

class SceneObject;
class World;

class Job {
public:
    explicit Job(std::unique_ptr<Enumerator> routine) : routine_(std::move(routine)) {}

    void onPaused(std::function<void()> fn) { pausedHandlers_.push_back(std::move(fn)); }
    void onResumed(std::function<void()> fn) { resumedHandlers_.push_back(std::move(fn)); }
    // Starts stepping on `host` (the first step is taken in the next job phase).
    void start(SceneObject& host);
    void pause();
    void resume();
    void kill() { finished_ = true; }

    bool paused() const { return paused_; }
    bool running() const { return started_ && !finished_; }
    bool finished() const { return finished_; }

private:
    friend class JobManager;
    void step(World& world);

    std::unique_ptr<Enumerator> routine_;
    std::vector<std::function<void()>> pausedHandlers_;
    std::vector<std::function<void()>> resumedHandlers_;
    Ref<SceneObject> host_;
    bool started_ = false;
    bool finished_ = false;
    bool paused_ = false;
    bool waiting_ = false;
    Wait wait_{};
    double resumeAt_ = 0.0;
};

class JobManager : public EngineSystem {
public:
    explicit JobManager(World& world) : world_(&world) {}
    SystemOrder order() const override { return SystemOrder::JobManager; }

    static std::shared_ptr<Job> make(Routine routine) { return std::make_shared<Job>(std::move(routine).release()); }
    void add(std::shared_ptr<Job> job);
    void pauseAll();
    void resumeAll();
    std::size_t count() const { return jobs_.size(); }
    const std::vector<std::shared_ptr<Job>>& jobs() const { return jobs_; }

    void onJobs(World& world) override;

private:
    World* world_;
    std::vector<std::shared_ptr<Job>> jobs_;
};

}  // namespace nh
