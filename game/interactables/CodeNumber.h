#pragma once
// One digit display of a random code: entry d of numberMeshs shows digit d.
// Setting a digit only activates its mesh; it never deactivates another.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class CodeNumber : public nh::Component {
public:
    std::vector<nh::Ref<nh::SceneObject>> numberMeshs;

    void SetNumber(int i);
};

}  // namespace game
