#pragma once
// A scene's drawing settings, set in its file: fog colour and density, ambient
// light and whether fog starts on. They are applied to the world's render settings
// when the object is created (the game may switch fog on later, as a level does).
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace nh {

class Environment : public Component {
public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogDensity = 0.01f;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.f};

    void onCreate() override;
};

}  // namespace nh
