#pragma once
// The controls window: one row per action with its key and its gamepad button.
// Choosing a key (or button) waits for the next key (or button) pressed and binds
// it; a control another action uses is refused and the message says which;
// Escape gives up waiting. Reset puts every default back. Bindings are kept in
// the preference store (see engine/input/InputBindings.h).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace nh {
class Text;
}

namespace game {

class ControlsPanel : public nh::Component {
public:
    nh::Ref<nh::SceneObject> rows;  // the rows are made under it
    nh::Ref<nh::Text> message;
    float rowHeight = 28.f;
    // The rows fill `columns` columns of `columnWidth` side by side, top to bottom
    // and then left to right, centred on `rows`.
    int columns = 1;
    float columnWidth = 780.f;

    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

    void ResetDefaults();
    // Waits for a key (pad false) or a gamepad button (pad true) for the action.
    void Listen(const std::string& action, bool pad);
    bool Listening() const { return !listening_.empty(); }

private:
    struct Row {
        std::string action;
        nh::Ref<nh::Text> key, pad;
    };
    void Build();
    void Refresh();
    void Say(const std::string& text);

    std::vector<Row> rows_;
    std::string listening_;
    bool listeningPad_ = false;
    bool built_ = false;
    bool releaseNextFrame_ = false;
};

}  // namespace game
