/*
 * Turns SDL events into InputEvents and keeps them in one queue until the game asks for them.
 * handle() appends to pending_, passing controller events through handlePad(), and poll() hands
 * the queue over and empties it. The cursor state steers how the mouse is read: applyCursor()
 * notes the wanted mode and tries to enter it, poll() tries again if SDL refused, and handle()
 * looks at relative_ to choose between deltas and positions. Nothing here locks, so these calls
 * belong on one thread.
 */
#include "engine/window/SdlInputBackend.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace nh {

namespace {
constexpr int kMouseFinger = 9999;  // the mouse as a finger in the phone-shaped window
// The gap between the two keeps a trigger resting near half travel from flickering: at 0.45 a held
// trigger stays held and a released one stays released.
constexpr float kTriggerPress = 0.5f, kTriggerRelease = 0.4f;
}  // namespace

// The window is borrowed: it is not destroyed here and must outlive this object, since positions
// and cursor grabs ask it for its state.
SdlInputBackend::SdlInputBackend(SDL_Window* window, bool mouseAsFinger)
    : window_(window), mouseAsFinger_(mouseAsFinger) {}

// Relative mode belongs to SDL as a whole, not to this object, so it is switched off here or the
// mouse would stay captured. SDL must still be running at this point.
SdlInputBackend::~SdlInputBackend() {
    if (relative_) SDL_SetRelativeMouseMode(SDL_FALSE);
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
}

// Gives nullptr for a button without a name here, which handlePad() takes as a reason to drop the
// event.
const char* SdlInputBackend::padButtonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "a";
        case SDL_CONTROLLER_BUTTON_B: return "b";
        case SDL_CONTROLLER_BUTTON_X: return "x";
        case SDL_CONTROLLER_BUTTON_Y: return "y";
        case SDL_CONTROLLER_BUTTON_BACK: return "back";
        case SDL_CONTROLLER_BUTTON_GUIDE: return "guide";
        case SDL_CONTROLLER_BUTTON_START: return "start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "left stick";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "right stick";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "left shoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "right shoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad right";
        default: return nullptr;
    }
}

const char* SdlInputBackend::padAxisName(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return "left x";
        case SDL_CONTROLLER_AXIS_LEFTY: return "left y";
        case SDL_CONTROLLER_AXIS_RIGHTX: return "right x";
        case SDL_CONTROLLER_AXIS_RIGHTY: return "right y";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "left trigger";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "right trigger";
        default: return nullptr;
    }
}

// Takes SDL's device index, which can shift as devices come and go, so the pad is remembered by
// its instance id instead.
void SdlInputBackend::openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (SDL_GameControllerFromInstanceID(id)) return;  // already open
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    pads_.push_back(pad);
    // A newly opened pad becomes the rumble target at once, before it has sent any input.
    lastPad_ = id;
    const char* name = SDL_GameControllerName(pad);
    pending_.push_back(InputEvent::padConnected(name ? name : "gamepad"));
}

// Takes an instance id, unlike openPad(). An id that matches no open pad leaves without queuing an
// event.
void SdlInputBackend::closePad(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* p) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id;
    });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(*it);
    pads_.erase(it);
    // The held flags are shared by all pads. Left set, they would swallow the next trigger press
    // from another pad.
    triggerHeld_[0] = triggerHeld_[1] = false;
    pending_.push_back(InputEvent::padDisconnected());
    if (!pads_.empty()) {
        lastPad_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_.back()));
        // With a pad still open, a connect follows the disconnect, so a reader of the queue ends
        // up in the connected state.
        pending_.push_back(InputEvent::padConnected("gamepad"));
    } else {
        lastPad_ = -1;
    }
}

void SdlInputBackend::handlePad(const SDL_Event& e) {
    switch (e.type) {
        // SDL puts a device index in this field for an added device but an instance id for a
        // removed one.
        case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: closePad(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* n = padButtonName(e.cbutton.button)) {
                lastPad_ = e.cbutton.which;
                pending_.push_back(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::padDown(n) : InputEvent::padUp(n));
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const char* n = padAxisName(e.caxis.axis);
            if (!n) break;
            // The raw range is -32768 to 32767, so the lowest value would give slightly less than
            // -1 without the clamp.
            float v = std::max(-1.f, static_cast<float>(e.caxis.value) / 32767.f);
            // SDL's sticks point y down; the engine's axes point up.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
            // Small readings are still queued but do not change the rumble target, so a drifting
            // stick on an idle pad cannot take it over.
            if (std::abs(v) > 0.2f) lastPad_ = e.caxis.which;
            pending_.push_back(InputEvent::padAxis(n, v));
            // Triggers also act as buttons past half travel.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                // Edges are queued just once per crossing. Readings of 0.3, 0.6, 0.45, 0.35 give a
                // padDown at 0.6 and a padUp at 0.35.
                bool& held = triggerHeld_[e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1];
                if (!held && v >= kTriggerPress) {
                    held = true;
                    pending_.push_back(InputEvent::padDown(n));
                } else if (held && v < kTriggerRelease) {
                    held = false;
                    pending_.push_back(InputEvent::padUp(n));
                }
            }
            break;
        }
        default: break;
    }
}

// Both motors get the same level. A strength of 0.5 becomes 32767 and 0.25 seconds becomes 250 ms;
// with no pad open the call does nothing.
void SdlInputBackend::rumble(float strength, float seconds) {
    SDL_GameController* pad = lastPad_ >= 0 ? SDL_GameControllerFromInstanceID(lastPad_) : nullptr;
    if (!pad) return;
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * 65535.f);
    SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(seconds * 1000.f));
}

const char* SdlInputBackend::keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return "escape";
        case SDLK_LSHIFT: return "left shift";
        case SDLK_RSHIFT: return "right shift";
        case SDLK_SPACE: return "space";
        case SDLK_RETURN: return "return";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_TAB: return "tab";
        default: return nullptr;
    }
}

// Flips y against the current window height, asked for anew so that a resize is followed: in a
// window 720 high, y 700 becomes 20.
glm::vec2 SdlInputBackend::toScreen(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {x, static_cast<float>(h) - y};
}

void SdlInputBackend::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Key repeat is dropped, so a held key gives one keyDown until it is let go.
            if (e.key.repeat) return;
            std::string name;
            // Named keys go first. Space is printable too, and would otherwise be reported as a
            // blank character.
            if (const char* n = keyName(e.key.keysym.sym)) {
                name = n;
            } else if (e.key.keysym.sym < 128 && std::isprint(e.key.keysym.sym)) {
                name = std::string(1, static_cast<char>(std::tolower(e.key.keysym.sym)));
            } else {
                return;
            }
            pending_.push_back(e.type == SDL_KEYDOWN ? InputEvent::keyDown(name) : InputEvent::keyUp(name));
            break;
        }
        case SDL_TEXTINPUT: pending_.push_back(InputEvent::text(e.text.text)); break;
        case SDL_MOUSEMOTION: {
            // SDL also makes mouse events out of touches. Those are skipped here, as the finger
            // events below already report them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            if (relative_) {
                // Captured motion has no useful position, so the travel is sent, with y negated to
                // point up.
                pending_.push_back(InputEvent::mouseDelta({static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)}));
                return;
            }
            const glm::vec2 p = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // A finger exists only while it is down, so motion without the left button is dropped
            // in this mode.
            if (mouseAsFinger_ && (e.motion.state & SDL_BUTTON_LMASK)) pending_.push_back(InputEvent::touchMove(kMouseFinger, p));
            else if (!mouseAsFinger_) pending_.push_back(InputEvent::mouseMove(p));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            if (relative_) return;  // a captured mouse does not press the interface
            // Left is 0, right is 1, and the middle and extra buttons all become 2.
            const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : (e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
            const glm::vec2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (mouseAsFinger_) {
                if (b == 0)
                    pending_.push_back(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::touchBegin(kMouseFinger, p)
                                                                     : InputEvent::touchEnd(kMouseFinger, p));
                break;
            }
            pending_.push_back(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::mouseDown(b, p) : InputEvent::mouseUp(b, p));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            float steps = e.wheel.preciseY;
            // A flipped wheel reports reversed signs; undoing that gives one direction on all
            // systems.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (steps != 0.f) pending_.push_back(InputEvent::wheel(steps));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: handlePad(e); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            // Touch positions come as fractions of the window with y down: (0.25, 0.1) in a 400 by
            // 800 window becomes (100, 720).
            const glm::vec2 p{e.tfinger.x * static_cast<float>(w), (1.f - e.tfinger.y) * static_cast<float>(h)};
            const int finger = static_cast<int>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) pending_.push_back(InputEvent::touchBegin(finger, p));
            if (e.type == SDL_FINGERMOTION) pending_.push_back(InputEvent::touchMove(finger, p));
            if (e.type == SDL_FINGERUP) pending_.push_back(InputEvent::touchEnd(finger, p));
            break;
        }
        default: break;
    }
}

void SdlInputBackend::poll(std::vector<InputEvent>& out) {
    // Relative mode SDL could not give when the cursor was locked is asked for again
    // each frame while the game wants it and SDL has it off.
    if (wantRelative_ && SDL_GetRelativeMouseMode() != SDL_TRUE) relative_ = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    // Appends after whatever the caller already holds; clearing the queue then makes sure an event
    // is delivered once.
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void SdlInputBackend::applyCursor(CursorLockMode mode, bool visible) {
    // Locked: relative mode (hidden, captured, motion as deltas). Confined keeps the
    // pointer in the window, where the look follows its travel over the touch field.
    const bool relative = mode == CursorLockMode::Locked && !mouseAsFinger_;
    // Kept apart from relative_, which says what SDL granted, so that poll() knows to ask again
    // after a refusal.
    wantRelative_ = relative;
    if (relative != relative_) {
        // A relative mode SDL cannot give (no pointer to capture) leaves the cursor free.
        relative_ = relative && SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
        if (!relative) SDL_SetRelativeMouseMode(SDL_FALSE);
    }
    // Locked grabs the window as well, which still confines the pointer when relative mode was
    // refused.
    SDL_SetWindowGrab(window_, mode != CursorLockMode::None ? SDL_TRUE : SDL_FALSE);
    // Uses the granted state, not the wanted one: if the capture failed, a cursor asked to be
    // visible is shown.
    SDL_ShowCursor(visible && !relative_ ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace nh
