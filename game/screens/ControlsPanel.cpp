/*
 * Builds the binding rows once and afterwards only rewrites their texts from InputBindings. A
 * click on a row's key or pad cell calls Listen, which records the action and turns listening on;
 * onUpdate then polls Input until something is pressed, passes it to the rebind call and shows the
 * text that comes back. A non-empty listening_ is the waiting state, and releaseNextFrame_ carries
 * the end of a wait over into the next update.
 */
#include "game/screens/ControlsPanel.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {

namespace {

// Anchors the new child to the middle of the parent's top edge, so x counts from the centre and
// rows further down have a more negative y.
nh::SceneObject& cell(nh::World& w, nh::SceneObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
    nh::SceneObject& o = w.createObject(name, &parent);
    auto& rt = o.addComponent<nh::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 1.f};
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

}  // namespace

void ControlsPanel::onEnable() {
    if (!built_) Build();
    listening_.clear();
    Say("");
    Refresh();
}

void ControlsPanel::onDisable() {
    // Listening is turned off right here and not through releaseNextFrame_, because a disabled
    // panel cannot count on another update to do it.
    listening_.clear();
    releaseNextFrame_ = false;
    world().system<nh::InputBindings>().setListening(false);
}

void ControlsPanel::Build() {
    nh::SceneObject* parent = rows.get();
    if (!parent) return;
    // Set only once a parent is known, so a panel enabled without one tries to build again at its
    // next enable.
    built_ = true;
    const nh::Ref<ControlsPanel> self(this);
    const auto& actions = world().system<nh::InputBindings>().actions();
    const int cols = std::max(1, columns);
    // Rounds up so that no action is left over: 13 actions in 2 columns give (13 + 2 - 1) / 2 = 7,
    // which makes a column of 7 and one of 6.
    const int perColumn = (static_cast<int>(actions.size()) + cols - 1) / cols;
    const float w = columnWidth;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const nh::InputAction& a = actions[i];
        const int col = static_cast<int>(i) / std::max(1, perColumn);
        // The column's left edge, measured from the centre: with 2 columns of 780 they start at
        // -780 and 0, and a single column starts at -390.
        const float left = (static_cast<float>(col) - static_cast<float>(cols) * 0.5f) * w;
        // The added half aims at the middle of the row: with a height of 28, row 0 lies at -14 and
        // row 1 at -42.
        const float y = -rowHeight * (static_cast<float>(static_cast<int>(i) % std::max(1, perColumn)) + 0.5f);
        nh::SceneObject& label =
            cell(world(), *parent, a.name + " Label", {left + 0.245f * w, y}, {0.47f * w, rowHeight});
        auto& lt = label.addComponent<nh::Text>();
        lt.setText(a.label);
        lt.fontSize = cols > 1 ? 16 : 19;
        Row row{a.name, {}, {}};
        for (int pad = 0; pad < 2; ++pad) {
            nh::SceneObject& b = cell(world(), *parent, a.name + (pad ? " Pad" : " Key"),
                                      {left + (pad ? 0.87f : 0.62f) * w, y}, {(pad ? 0.23f : 0.24f) * w, rowHeight - 4.f});
            b.addComponent<nh::Image>().color = {0.22f, 0.22f, 0.27f, 1.f};
            auto& t = b.addComponent<nh::Text>();
            t.alignment = nh::TextAlignment::Center;
            t.fontSize = cols > 1 ? 16 : 18;
            // The listener gets its own copy of the name and a Ref it tests on each click, so it
            // relies neither on the loop's reference nor on the panel still existing.
            const std::string action = a.name;
            b.addComponent<nh::Button>().onClick.addListener([self, action, pad] {
                if (ControlsPanel* me = self.get()) me->Listen(action, pad != 0);
            });
            (pad ? row.pad : row.key) = nh::Ref<nh::Text>(&t);
        }
        rows_.push_back(std::move(row));
    }
}

void ControlsPanel::Refresh() {
    const auto& bindings = world().system<nh::InputBindings>();
    // Goes over all rows, since moving the wait from one cell to another must also turn the
    // earlier prompt back into its binding.
    for (Row& r : rows_) {
        const nh::InputAction* a = bindings.find(r.action);
        if (!a) continue;
        const bool waitKey = listening_ == r.action && !listeningPad_;
        const bool waitPad = listening_ == r.action && listeningPad_;
        if (nh::Text* t = r.key.get()) t->setText(waitKey ? "Press a key" : a->key.empty() ? "-" : nh::InputBindings::keyLabel(a->key));
        if (nh::Text* t = r.pad.get())
            t->setText(waitPad ? "Press a button" : a->button.empty() ? "-" : nh::InputBindings::buttonLabel(a->button));
    }
}

void ControlsPanel::Say(const std::string& text) {
    if (nh::Text* t = message.get()) t->setText(text);
}

void ControlsPanel::Listen(const std::string& action, bool pad) {
    listening_ = action;
    listeningPad_ = pad;
    world().system<nh::InputBindings>().setListening(true);
    Say(pad ? "Press a gamepad button (Esc gives up)" : "Press a key (Esc gives up)");
    Refresh();
}

void ControlsPanel::ResetDefaults() {
    world().system<nh::InputBindings>().resetDefaults();
    // Dropped before Refresh, so a cell that was waiting shows its default binding and not the
    // prompt.
    listening_.clear();
    world().system<nh::InputBindings>().setListening(false);
    Say("The default controls are back.");
    Refresh();
}

void ControlsPanel::onUpdate() {
    // The press that chose a control acts on nothing else, in this frame or after.
    if (releaseNextFrame_) {
        releaseNextFrame_ = false;
        world().system<nh::InputBindings>().setListening(false);
    }
    // Must come after the release above: the update that has to release finds listening_ already
    // empty and would return here first.
    if (listening_.empty()) return;
    auto& input = world().system<nh::Input>();
    auto& bindings = world().system<nh::InputBindings>();
    std::string chosen;
    // Tested ahead of the pressed sets, so the keyboard's Escape also ends a wait for a gamepad
    // button and is not passed on as a key to bind.
    if (input.getKeyDown("escape")) {
        listening_.clear();
        releaseNextFrame_ = true;
        Say("");
        Refresh();
        return;
    }
    const auto& pressed = listeningPad_ ? input.padButtonsDown() : input.keysDown();
    if (pressed.empty()) return;
    // When several go down in the same frame, the first in the set's order is taken and the others
    // are ignored.
    chosen = *pressed.begin();
    const std::string why = listeningPad_ ? bindings.rebindButton(listening_, chosen) : bindings.rebindKey(listening_, chosen);
    Say(why);
    // The wait ends whatever the rebind call answered, so after a refusal the player has to click
    // the cell again.
    listening_.clear();
    releaseNextFrame_ = true;
    Refresh();
}

}  // namespace game
