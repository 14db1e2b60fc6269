#pragma once
// A scare: removes itself, or only its interaction so it can no longer be used.
#include "engine/core/Component.h"

namespace game {

class HorridSpider : public nh::Component {
public:
    void DestroySpider();
    void RemoveInteractComponent();
};

}  // namespace game
