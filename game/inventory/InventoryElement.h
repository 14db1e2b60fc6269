#pragma once
// One icon of the inventory bar: tapping it makes its item current; it removes
// itself when a lock uses its item up.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace nh {
class Image;
class Button;
}  // namespace nh

namespace game {

class InventoryElement : public nh::Component {
public:
    nh::Ref<nh::Image> imageComponent;  // empty: the image on this object
    int id = -1;                        // the icon's item, also as the property Id

    void onCreate() override;
    void onStart() override;

    void SetImage(const nh::SpriteRef& sprite);
    int Id() const { return id; }
    void Id(int value) { id = value; }

    nh::Button* buttonWidget() const { return button.get(); }

private:
    nh::Ref<nh::Button> button;  // on this object
};

}  // namespace game
