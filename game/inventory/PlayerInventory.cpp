/*
 * Searches the items one by one, so an empty list gives false.
 */
#include "game/inventory/PlayerInventory.h"

#include <algorithm>

namespace game {

bool PlayerInventory::IsHaveItemUnlock(int id) const { return std::find(items.begin(), items.end(), id) != items.end(); }

}  // namespace game
