#pragma once
// Small tasks for the tree tests: a scripted probe that records what happens to it,
// a marker that writes every update, and a task that throws.
#include "engine/bt/ActionTask.h"
#include "engine/bt/ConditionTask.h"
#include "engine/bt/Params.h"
#include "engine/bt/TaskRegistry.h"
#include "engine/bt/TreeAsset.h"
#include "engine/bt/TreeInstance.h"
#include "engine/bt/scene/SceneTasks.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace nh::bt::test {

// Every probe of a test writes here: "a+" started, "a:S" / "a:F" ended, "a!" interrupted.
inline std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

inline std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (auto& s : v) out += (out.empty() ? "" : " ") + s;
    return out;
}

// Reports one letter of `script` per tick (S, F or R), across runs; the last letter repeats.
class Probe : public ActionTask {
public:
    Param<std::string> id{"p"};
    Param<std::string> script{"S"};
    int ticks = 0;

    void declare(Params& p) override { p.add("id", id).add("script", script); }

protected:
    void onStart() override { events().push_back(id.get() + "+"); }
    Status onUpdate() override {
        const std::string& s = script.get();
        char c = s.empty() ? 'S' : s[std::min<std::size_t>(ticks, s.size() - 1)];
        ++ticks;
        return c == 'F' ? Status::Failure : c == 'R' ? Status::Running : Status::Success;
    }
    void onEnd(Status result, bool interrupted) override {
        events().push_back(id.get() + (interrupted ? "!" : result == Status::Success ? ":S" : ":F"));
    }
};

// Writes its id to events() on every update and keeps running.
class Mark : public ActionTask {
public:
    Param<std::string> id{"m"};
    void declare(Params& p) override { p.add("id", id); }

protected:
    Status onUpdate() override {
        events().push_back(id.get());
        return Status::Running;
    }
};

class Boom : public ActionTask {
protected:
    void onStart() override { throw std::runtime_error("boom"); }
};

inline TaskRegistry testRegistry() {
    TaskRegistry r = TaskRegistry::withBuiltins();
    registerSceneTasks(r);
    r.add<Probe>("Probe");
    r.add<Boom>("Boom");
    r.add<Mark>("Mark");
    return r;
}

inline std::shared_ptr<const TreeAsset> parseOrFail(const std::string& yaml) {
    static TaskRegistry registry = testRegistry();
    TreeLoadResult r = TreeAsset::parse(yaml, "<test>", registry);
    EXPECT_TRUE(r.ok()) << r.message();
    return r.asset;
}

}  // namespace nh::bt::test
