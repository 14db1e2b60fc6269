#pragma once
// Which item the player holds: the current item, which every lock compares with
// its own item ID, and the removed item, which a lock sets when it uses the item
// up. One manager per scene; it is not kept across scene loads.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reactive/Observable.h"

namespace game {

class InventoryManager : public nh::Component {
public:
    // The manager of the loaded scene (empty once its scene is gone).
    static inline nh::Ref<InventoryManager> Instance;

    nh::Observable<int> CurrentItem{-1};  // -1: no item
    nh::Observable<int> RemovedItem{-1};  // the item a lock used up most recently

    void onCreate() override;

    void ChangeCurrentItem(int id);
    void Test();   // current item 0, for scene controls
    void Test2();  // current item 1, for scene controls

    // For the locks and items of the house: the current item of the scene's
    // manager, -1 when the scene has none; setting does nothing without one.
    static int CurrentItemOrNone();
    static void SetCurrentItem(int id);
    static void SetRemovedItem(int id);

    static void ResetStatics() { Instance.reset(); }
};

}  // namespace game
