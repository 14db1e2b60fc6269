#pragma once
// Moves its object to one random candidate spot when the scene starts; the
// rotation is kept.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class RandomPositon : public nh::Component {
public:
    std::vector<nh::Ref<nh::SceneObject>> positions;  // the candidate spots

    void onStart() override;

private:
    void InstantiateObject();
    nh::SceneObject* GetRandomPos();
};

}  // namespace game
