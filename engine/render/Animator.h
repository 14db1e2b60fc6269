#pragma once
// Animation control state. Nothing is played: the animator records the triggers
// set on it (with the frame), keeps named parameters, and moves between named
// states along transitions taken by triggers, so tests and the frontend can see
// what the game asked for.
//
// A trigger stays set until a transition consumes it or it is reset. Each frame
// the animator (while active and enabled) takes the first transition from its
// current state (or from any state, from "") whose trigger is set.
#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace nh {

class Animator : public Component {
public:
    struct TriggerRecord {
        std::string name;
        std::int64_t frame = 0;
    };

    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const;
    // Set triggers not consumed yet, oldest first.
    const std::deque<std::string>& pendingTriggers() const { return pending_; }
    // Every setTrigger call, oldest first.
    const std::vector<TriggerRecord>& triggerHistory() const { return history_; }
    void clearHistory() { history_.clear(); }

    void setBool(const std::string& name, bool v) { bools_[name] = v; }
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float v) { floats_[name] = v; }
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int v) { ints_[name] = v; }
    int getInteger(const std::string& name) const;

    const std::string& state() const { return state_; }
    void setState(std::string s) { state_ = std::move(s); }
    // From `from` ("" for any state) to `to` when `trigger` is set.
    void addTransition(std::string from, std::string trigger, std::string to);

    float speed = 1.f;

    void onUpdate() override;

private:
    friend void render::registerRenderTypes(content::Registry&);
    struct Transition {
        std::string from, trigger, to;
    };
    std::deque<std::string> pending_;
    std::vector<TriggerRecord> history_;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::vector<Transition> transitions_;
    std::string state_;
};

}  // namespace nh
