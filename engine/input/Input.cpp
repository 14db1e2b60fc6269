// The input system keeps three sets per kind of control: held now, went down
// this frame, went up this frame. The two "this frame" sets are cleared at the
// start of each input phase, before the backend's events are applied in order,
// so a key pressed and released within one frame reads as down and up (and not
// held) for that frame.
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/ScriptedInputBackend.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

namespace nh {

// Key names pass through normalise() inside these calls, so the defaults end up in the same form
// as the held_ set. A game can replace any of them later by defining the same name again.
Input::Input(World&) {
    defineButton("Jump", {"space"});
    defineButton("Cancel", {"escape"});
    defineButton("Submit", {"return"});
    defineAxis("Horizontal", {"a", "left"}, {"d", "right"});
    defineAxis("Vertical", {"s", "down"}, {"w", "up"});
}

Input::~Input() = default;

// Hands ownership of the backend to Input and destroys the previous one, so references obtained
// from backend() or scripted() before this call must not be kept. Null is accepted: backend() then
// creates a scripted one when next asked.
void Input::setBackend(std::unique_ptr<InputBackend> backend) {
    // A new backend brings its own devices: no gamepad until it reports one.
    padHeld_.clear();
    padAxes_.clear();
    padConnected_ = false;
    backend_ = std::move(backend);
    // Lock mode and visibility are stored in Input, so a backend installed late still receives
    // what the game asked for earlier.
    if (backend_) backend_->applyCursor(lockMode_, cursorVisible_);
}

InputBackend& Input::backend() {
    if (!backend_) setBackend(std::make_unique<ScriptedInputBackend>());
    return *backend_;
}

// dynamic_cast of a null pointer gives null, so having no backend and having one of another type
// both lead to the replacement below.
ScriptedInputBackend& Input::scripted() {
    if (auto* s = dynamic_cast<ScriptedInputBackend*>(backend_.get())) return *s;
    setBackend(std::make_unique<ScriptedInputBackend>());
    return static_cast<ScriptedInputBackend&>(*backend_);
}

// Lower-cases first and then resolves aliases, so "LeftShift" becomes "leftshift" and then "left
// shift". No alias result is itself an alias, so normalising twice changes nothing.
std::string Input::normalise(const std::string& key) {
    std::string k;
    k.reserve(key.size());
    // std::tolower is undefined for negative values other than EOF, hence the cast through
    // unsigned char.
    for (char c : key) k.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    static const std::unordered_map<std::string, std::string> aliases = {
        {"leftshift", "left shift"},   {"rightshift", "right shift"}, {"leftcontrol", "left ctrl"},
        {"left control", "left ctrl"}, {"leftctrl", "left ctrl"},     {"esc", "escape"},
        {"enter", "return"},           {" ", "space"},                {"uparrow", "up"},
        {"downarrow", "down"},         {"leftarrow", "left"},         {"rightarrow", "right"},
        {"up arrow", "up"},            {"down arrow", "down"},        {"left arrow", "left"},
        {"right arrow", "right"},
    };
    auto it = aliases.find(k);
    return it == aliases.end() ? k : it->second;
}

bool Input::isKeyName(const std::string& key) {
    static const std::set<std::string> named = {"escape", "left shift", "right shift", "left ctrl", "right ctrl",
                                                "left alt", "right alt", "space", "return", "backspace",
                                                "up", "down", "left", "right", "tab"};
    const std::string k = normalise(key);
    // A lone space never gets this far as one character, since normalise() turns it into "space",
    // which the named set holds. An empty name fails both tests and gives false.
    if (k.size() == 1) return std::isprint(static_cast<unsigned char>(k[0])) && k[0] != ' ';
    return named.count(k) != 0;
}

// Most frames no key is pressed: the name is not normalised then.
bool Input::getKey(const std::string& key) const { return !held_.empty() && held_.count(normalise(key)) != 0; }
bool Input::getKeyDown(const std::string& key) const { return !down_.empty() && down_.count(normalise(key)) != 0; }
bool Input::getKeyUp(const std::string& key) const { return !up_.empty() && up_.count(normalise(key)) != 0; }
// Counts keys and the three mouse buttons; gamepad buttons, touches and directly pressed virtual
// buttons are left out.
bool Input::anyKey() const { return !held_.empty() || mouseHeld_[0] || mouseHeld_[1] || mouseHeld_[2]; }
bool Input::anyKeyDown() const { return !down_.empty() || mouseDown_[0] || mouseDown_[1] || mouseDown_[2]; }

// These three helpers look names up as they are, so the lists must already be normalised;
// defineButton() and defineAxis() see to that. An empty list gives false.
bool Input::anyHeld(const std::vector<std::string>& keys) const {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return held_.count(k) != 0; });
}
bool Input::anyDown(const std::vector<std::string>& keys) const {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return down_.count(k) != 0; });
}
bool Input::anyUp(const std::vector<std::string>& keys) const {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return up_.count(k) != 0; });
}

// A virtual button is held if it was pressed directly by an event or if one of its keys is held.
// Button names are compared exactly, unlike key names.
bool Input::getButton(const std::string& name) const {
    if (buttonsHeld_.count(name)) return true;
    auto it = buttonKeys_.find(name);
    return it != buttonKeys_.end() && anyHeld(it->second);
}
// The press is taken from each key separately: with two keys bound, pressing the second while the
// first is held reports down again.
bool Input::getButtonDown(const std::string& name) const {
    if (buttonsDown_.count(name)) return true;
    auto it = buttonKeys_.find(name);
    return it != buttonKeys_.end() && anyDown(it->second);
}
bool Input::getButtonUp(const std::string& name) const {
    if (buttonsUp_.count(name)) return true;
    auto it = buttonKeys_.find(name);
    return it != buttonKeys_.end() && anyUp(it->second);
}

float Input::getAxis(const std::string& name) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) {
        // insert() reports whether the name is new, so a query repeated each frame logs once per
        // name. The set is mutable because this method is const.
        if (warnedAxes_.insert(name).second) log::warn("Input: no axis named \"{}\"", name);
        return 0.f;
    }
    // Each side counts once however many of its keys are held: "a" with "left" gives -1, and "a"
    // with "d" gives -1 + 1 = 0.
    float v = 0.f;
    if (anyHeld(it->second.first)) v -= 1.f;
    if (anyHeld(it->second.second)) v += 1.f;
    return v;
}

// Normalising once here lets the per-frame queries compare strings directly. An existing
// definition is replaced, not extended.
void Input::defineButton(const std::string& name, std::vector<std::string> keys) {
    for (auto& k : keys) k = normalise(k);
    buttonKeys_[name] = std::move(keys);
}

void Input::defineAxis(const std::string& name, std::vector<std::string> negativeKeys,
                       std::vector<std::string> positiveKeys) {
    for (auto& k : negativeKeys) k = normalise(k);
    for (auto& k : positiveKeys) k = normalise(k);
    axes_[name] = {std::move(negativeKeys), std::move(positiveKeys)};
}

// The range test comes first, because the arrays have three entries and any other index would read
// outside them.
bool Input::getMouseButton(int button) const { return button >= 0 && button < 3 && mouseHeld_[button]; }
bool Input::getMouseButtonDown(int button) const { return button >= 0 && button < 3 && mouseDown_[button]; }
bool Input::getMouseButtonUp(int button) const { return button >= 0 && button < 3 && mouseUp_[button]; }

// The index is a position in the list, not a finger id, and it can shift when an earlier finger
// leaves. Use findTouch() to follow one finger.
Touch Input::getTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        log::warn("Input: no touch at index {} ({} touches)", index, touchCount());
        return {};
    }
    return touches_[static_cast<std::size_t>(index)];
}

// The pointer refers into touches_, so use it at once: the next event or input phase may move or
// erase the entry. A finger that ended this frame is still found.
const Touch* Input::findTouch(int fingerId) const {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::setCursorLockState(CursorLockMode mode) {
    // Stored even without a backend; setBackend() passes it on later.
    lockMode_ = mode;
    if (backend_) backend_->applyCursor(lockMode_, cursorVisible_);
}

void Input::setCursorVisible(bool visible) {
    cursorVisible_ = visible;
    if (backend_) backend_->applyCursor(lockMode_, cursorVisible_);
}

float Input::padAxis(const std::string& axis) const {
    auto it = padAxes_.find(axis);
    return it == padAxes_.end() ? 0.f : it->second;
}

void Input::rumble(float strength, float seconds) {
    // Strength is limited to 0..1 and a negative duration becomes 0 before the backend sees them.
    if (backend_ && padConnected_) backend_->rumble(std::clamp(strength, 0.f, 1.f), std::max(0.f, seconds));
}

// Clears what belongs to one frame and leaves the held sets, mouse position and pad axes alone,
// since those change only when events arrive.
void Input::beginFrame() {
    down_.clear();
    padDown_.clear();
    padUp_.clear();
    wheel_ = 0.f;
    lookDelta_ = glm::vec2(0.f);
    up_.clear();
    buttonsDown_.clear();
    buttonsUp_.clear();
    for (int i = 0; i < 3; ++i) mouseDown_[i] = mouseUp_[i] = false;
    mouseDelta_ = glm::vec2(0.f);
    text_.clear();
    pointerChanges_.clear();
    // Ended and cancelled touches were kept so that the past frame could see their last phase;
    // they are dropped now.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Remaining fingers start as Stationary with no motion, and a move event later in this phase
    // changes that.
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.f);
    }
}

void Input::apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    auto moveMouseTo = [&](glm::vec2 p) {
        // Adds up over the frame: moves from x 10 to 12 and then to 15 give a delta of 5.
        mouseDelta_ += p - mousePosition_;
        mousePosition_ = p;
    };
    switch (e.kind) {
    case K::KeyDown: {
        lastDevice_ = InputDevice::KeyboardMouse;
        auto k = normalise(e.key);
        // insert() fails for a key already held, so repeated KeyDown events give no second press.
        if (held_.insert(k).second) down_.insert(k);
        break;
    }
    case K::KeyUp: {
        auto k = normalise(e.key);
        // A release counts only if the key was held, so a stray KeyUp leaves no trace.
        if (held_.erase(k)) up_.insert(k);
        break;
    }
    case K::MouseMove:
        if (e.position != mousePosition_) {
            moveMouseTo(e.position);
            // The move is passed on as a pointer change only during a drag with the left button;
            // pointer id -1 stands for the mouse.
            if (mouseHeld_[0]) pointerChanges_.push_back({PointerChange::Kind::Move, -1, e.position});
        }
        break;
    case K::MouseButtonDown:
        if (e.button < 0 || e.button > 2) break;
        lastDevice_ = InputDevice::KeyboardMouse;
        // The pointer moves before the press is recorded, so mousePosition() agrees with the place
        // of the click even if no move event came first.
        moveMouseTo(e.position);
        if (!mouseHeld_[e.button]) {
            mouseHeld_[e.button] = mouseDown_[e.button] = true;
            if (e.button == 0) pointerChanges_.push_back({PointerChange::Kind::Down, -1, e.position});
        }
        break;
    case K::MouseButtonUp:
        if (e.button < 0 || e.button > 2) break;
        moveMouseTo(e.position);
        if (mouseHeld_[e.button]) {
            mouseHeld_[e.button] = false;
            mouseUp_[e.button] = true;
            if (e.button == 0) pointerChanges_.push_back({PointerChange::Kind::Up, -1, e.position});
        }
        break;
    case K::TouchBegin: {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
        if (it != touches_.end()) {
            if (it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled) {
                log::warn("Input: finger {} began twice; taken as a move", e.finger);
                // The touch is known to be live here, so the nested call takes the TouchMove path
                // and goes no deeper.
                apply(InputEvent::touchMove(e.finger, e.position));
                break;
            }
            // Removing the old entry keeps one touch per finger id, while pointerChanges_ still
            // holds the earlier Up before the new Down.
            touches_.erase(it);  // lifted and put down again within one frame
        }
        lastDevice_ = InputDevice::Touch;
        touches_.push_back({e.finger, e.position, glm::vec2(0.f), TouchPhase::Began});
        pointerChanges_.push_back({PointerChange::Kind::Down, e.finger, e.position});
        break;
    }
    case K::TouchMove:
    case K::TouchEnd:
    case K::TouchCancel: {
        // Entries that ended this frame are still listed, so they are skipped; a late move cannot
        // revive them.
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) {
            return t.fingerId == e.finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        });
        if (it == touches_.end()) {
            log::warn("Input: event for finger {} that is not down; ignored", e.finger);
            break;
        }
        // A cancel keeps the last known position and ignores the one in the event.
        glm::vec2 p = e.kind == K::TouchCancel ? it->position : e.position;
        it->deltaPosition += p - it->position;
        it->position = p;
        if (e.kind == K::TouchMove) {
            // A touch that began this frame keeps Began even if it also moved, so its start is not
            // hidden. The motion still shows in deltaPosition.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            pointerChanges_.push_back({PointerChange::Kind::Move, e.finger, p});
        } else {
            it->phase = e.kind == K::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
            // A cancel is reported as Up too, so whoever follows the pointer sees the press
            // finish.
            pointerChanges_.push_back({PointerChange::Kind::Up, e.finger, p});
        }
        break;
    }
    case K::ButtonDown:
        // Direct presses live in sets of their own, so releasing a bound key does not release
        // them.
        if (buttonsHeld_.insert(e.key).second) buttonsDown_.insert(e.key);
        break;
    case K::ButtonUp:
        if (buttonsHeld_.erase(e.key)) buttonsUp_.insert(e.key);
        break;
    case K::Text:
        text_ += e.key;
        break;
    case K::MouseWheel:
        wheel_ += e.position.y;
        lastDevice_ = InputDevice::KeyboardMouse;
        break;
    case K::MouseDelta:
        lookDelta_ += e.position;
        lastDevice_ = InputDevice::KeyboardMouse;
        break;
    case K::PadButtonDown:
        // Input from a pad proves that one is there, so no PadConnected event is needed first.
        padConnected_ = true;
        lastDevice_ = InputDevice::Gamepad;
        if (padHeld_.insert(e.key).second) padDown_.insert(e.key);
        break;
    case K::PadButtonUp:
        if (padHeld_.erase(e.key)) padUp_.insert(e.key);
        break;
    case K::PadAxis:
        padConnected_ = true;
        padAxes_[e.key] = std::clamp(e.position.x, -1.f, 1.f);
        // Only a deflection beyond half switches the device: 0.2 is stored as the axis value but
        // leaves the prompts alone, while -0.7 switches them.
        if (std::abs(e.position.x) > 0.5f) lastDevice_ = InputDevice::Gamepad;
        break;
    case K::PadConnected:
        padConnected_ = true;
        break;
    case K::PadDisconnected:
        // Whatever the pad held is let go, so nothing stays pressed or deflected.
        for (auto& b : padHeld_) padUp_.insert(b);
        padHeld_.clear();
        padAxes_.clear();
        padConnected_ = false;
        if (lastDevice_ == InputDevice::Gamepad) lastDevice_ = InputDevice::KeyboardMouse;
        break;
    }
}

void Input::feed(const std::vector<InputEvent>& events) {
    // Does not begin a new frame: the events add to the current one, and their presses and
    // releases are cleared by the next onInput().
    for (auto& e : events) apply(e);
}

void Input::onInput(World&) {
    // Must come before the events are applied, or the new presses would be wiped with the old
    // ones.
    beginFrame();
    events_.clear();
    // poll() appends, so events_ is emptied first or last frame's events would be applied again.
    // Going through backend() guarantees there is something to poll.
    backend().poll(events_);
    for (auto& e : events_) apply(e);
}

}  // namespace nh
