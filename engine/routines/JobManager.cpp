/*
 * Steps pausable routines in the job phase: onJobs calls step on each job, which checks the host,
 * then the wait, then the pause flag, and only then advances the routine and records its next
 * wait. A job moves only once it is both started and added.
 */
#include "engine/routines/JobManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace nh {

void Job::start(SceneObject& host) {
    if (started_) return;
    host_ = Ref<SceneObject>(&host);
    started_ = true;
}

void Job::pause() {
    paused_ = true;
    // Walks a copy, because a handler may register another one and so reallocate the member
    // vector.
    auto handlers = pausedHandlers_;
    for (auto& h : handlers) h();
}

void Job::resume() {
    paused_ = false;
    auto handlers = resumedHandlers_;
    for (auto& h : handlers) h();
}

void Job::step(World& world) {
    if (!started_ || finished_) return;
    SceneObject* host = host_.get();
    if (!host || host->destroying()) {
        finished_ = true;
        return;
    }
    const Time& t = world.time();
    if (waiting_) {
        bool due = true;
        // A 2 s wait begun at time 10 is due at 12, with a tiny slack for rounding. Kinds without
        // seconds stay due and end at the next pass.
        if (wait_.kind == Wait::Kind::GameSeconds) due = t.time() + 1e-9 >= resumeAt_;
        if (wait_.kind == Wait::Kind::RealSeconds) due = t.unscaledTime() + 1e-9 >= resumeAt_;
        if (!due || paused_) return;
        waiting_ = false;
    }
    if (paused_) return;
    if (!routine_->moveNext()) {
        finished_ = true;
        return;
    }
    wait_ = routine_->current();
    waiting_ = true;
    if (wait_.kind == Wait::Kind::GameSeconds) resumeAt_ = t.time() + wait_.seconds;
    if (wait_.kind == Wait::Kind::RealSeconds) resumeAt_ = t.unscaledTime() + wait_.seconds;
}

void JobManager::add(std::shared_ptr<Job> job) {
    if (job) jobs_.push_back(std::move(job));
}

void JobManager::pauseAll() {
    auto jobs = jobs_;
    for (auto& j : jobs) j->pause();
}

void JobManager::resumeAll() {
    auto jobs = jobs_;
    for (auto& j : jobs) j->resume();
}

void JobManager::onJobs(World& world) {
    // Jobs added by a step lie beyond n and wait for the next pass.
    const std::size_t n = jobs_.size();
    for (std::size_t i = 0; i < n; ++i) jobs_[i]->step(world);
    jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(), [](auto& j) { return j->finished(); }), jobs_.end());
}

}  // namespace nh
