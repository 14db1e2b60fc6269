#pragma once
// A base for components that exist once: the first one registers itself and
// survives scene loads; a later one destroys its own object.
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace game {

template <typename T>
class SingletonVesk : public nh::Component {
public:
    static inline nh::Ref<T> instance;

    // The single instance: the first loaded one, or a new object named after T.
    static T* Instance() {
        if (!instance) {
            nh::World& w = nh::world();
            if (T* found = w.findFirst<T>()) {
                instance = nh::Ref<T>(found);
            } else {
                nh::SceneObject& o = w.createObject(nh::demangledTypeName(typeid(T)));
                instance = nh::Ref<T>(&o.addComponent<T>());
            }
        }
        return instance.get();
    }

    void onCreate() override {
        if (instance && instance.get() != this) {
            world().destroy(object());
            return;
        }
        instance = nh::Ref<T>(static_cast<T*>(this));
        world().keepAcrossLoads(object());
    }

    static void ResetStatics() { instance.reset(); }
};

}  // namespace game
