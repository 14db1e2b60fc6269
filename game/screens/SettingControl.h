#pragma once
// One control of the settings window for a value of GameSettings (by its key):
// on a slider it shows the value and stores each change at once; on a button it
// is a switch that flips the value between 0 and 1 and reads "label: On" or
// "label: Off".
#include "engine/core/Component.h"

#include <string>

namespace game {

class SettingControl : public nh::Component {
public:
    std::string setting;  // a GameSettings key ("MasterVolume", "Captions"...)
    std::string label;    // a switch's name

    void onStart() override;
    void Toggle();

private:
    void ShowSwitch();
};

// Reads every stored setting and applies it when the scene starts.
class ApplyGameSettings : public nh::Component {
public:
    void onStart() override;
};

}  // namespace game
