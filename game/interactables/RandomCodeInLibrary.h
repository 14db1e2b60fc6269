#pragma once
// Draws a fresh code when the scene starts, gives it to its keypad and writes it
// as a whole number on a 3D text.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nh {
class TextMesh;
}

namespace game {

class KeyPadController;

class RandomCodeInLibrary : public nh::Component {
public:
    nh::Ref<nh::TextMesh> textMesh;
    nh::Ref<KeyPadController> padController;  // required

    void onStart() override;
};

}  // namespace game
