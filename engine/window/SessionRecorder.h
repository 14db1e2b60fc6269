#pragma once
// Records a window session's input: an input backend in front of the window's,
// which hands on every event and keeps it with the number of the frame it was
// polled in. `scenario()` writes the session as the steps of a scenario that
// replays it headless: `frames` up to each frame with input, then its `events`.
#include "engine/input/InputBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nh {

class SessionRecorder : public InputBackend {
public:
    explicit SessionRecorder(std::unique_ptr<InputBackend> inner) : inner_(std::move(inner)) {}

    void poll(std::vector<InputEvent>& out) override;
    void applyCursor(CursorLockMode mode, bool visible) override { inner_->applyCursor(mode, visible); }

    std::int64_t framesPolled() const { return frames_; }
    // The steps (each "  - ..." on its own line) up to the end of `totalFrames`.
    std::string steps(std::int64_t totalFrames) const;
    // One event as a scenario writes it: {kind: KeyDown, key: e} and so on.
    static std::string eventText(const InputEvent& e);

private:
    std::unique_ptr<InputBackend> inner_;
    std::int64_t frames_ = 0;
    std::vector<std::pair<std::int64_t, std::vector<InputEvent>>> recorded_;  // frame number (from 1), events
};

}  // namespace nh
