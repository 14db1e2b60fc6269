/*
 * Keeps scripted events in a deque with one slot per coming poll, the front slot being the next
 * one handed over. The helpers build an event and queue it through push, and each poll takes the
 * front slot away, which moves every later slot one frame closer. Events within a slot come out in
 * the order they were queued.
 */
#include "engine/input/ScriptedInputBackend.h"

#include <algorithm>

namespace nh {

// Appends to out without clearing it. An empty slot is still popped, since a frame without events
// has to use up its poll for later ones to stay on time.
void ScriptedInputBackend::poll(std::vector<InputEvent>& out) {
    if (frames_.empty()) return;
    auto& front = frames_.front();
    out.insert(out.end(), front.begin(), front.end());
    frames_.pop_front();
}

void ScriptedInputBackend::applyCursor(CursorLockMode mode, bool visible) {
    cursorLock_ = mode;
    cursorVisible_ = visible;
}

// A negative inFrames counts as 0. With an empty queue, inFrames 2 grows it to three slots, so two
// polls deliver nothing and the third delivers e.
void ScriptedInputBackend::push(InputEvent e, int inFrames) {
    const auto slot = static_cast<std::size_t>(std::max(inFrames, 0));
    if (frames_.size() <= slot) frames_.resize(slot + 1);
    frames_[slot].push_back(std::move(e));
}

void ScriptedInputBackend::pressKey(const std::string& key, int inFrames) { push(InputEvent::keyDown(key), inFrames); }
void ScriptedInputBackend::releaseKey(const std::string& key, int inFrames) { push(InputEvent::keyUp(key), inFrames); }
void ScriptedInputBackend::tapKey(const std::string& key, int inFrames, int holdFrames) {
    pressKey(key, inFrames);
    // A hold below 1 is raised to 1: inFrames 2 with holdFrames 0 still puts the release in slot
    // 3.
    releaseKey(key, inFrames + std::max(holdFrames, 1));
}

void ScriptedInputBackend::pressButton(const std::string& name, int inFrames) {
    push(InputEvent::buttonDown(name), inFrames);
}
void ScriptedInputBackend::releaseButton(const std::string& name, int inFrames) {
    push(InputEvent::buttonUp(name), inFrames);
}

void ScriptedInputBackend::beginTouch(int finger, glm::vec2 position, int inFrames) {
    push(InputEvent::touchBegin(finger, position), inFrames);
}
void ScriptedInputBackend::moveTouch(int finger, glm::vec2 position, int inFrames) {
    push(InputEvent::touchMove(finger, position), inFrames);
}
void ScriptedInputBackend::endTouch(int finger, glm::vec2 position, int inFrames) {
    push(InputEvent::touchEnd(finger, position), inFrames);
}

void ScriptedInputBackend::moveMouse(glm::vec2 position, int inFrames) { push(InputEvent::mouseMove(position), inFrames); }
void ScriptedInputBackend::pressMouse(int button, glm::vec2 position, int inFrames) {
    push(InputEvent::mouseDown(button, position), inFrames);
}
void ScriptedInputBackend::releaseMouse(int button, glm::vec2 position, int inFrames) {
    push(InputEvent::mouseUp(button, position), inFrames);
}
void ScriptedInputBackend::click(glm::vec2 position, int button, int inFrames) {
    // Queued ahead of the press in the same slot, so a reader sees the pointer arrive before the
    // button goes down.
    moveMouse(position, inFrames);
    pressMouse(button, position, inFrames);
    releaseMouse(button, position, inFrames + 1);
}

void ScriptedInputBackend::typeText(const std::string& chars, int inFrames) { push(InputEvent::text(chars), inFrames); }

}  // namespace nh
