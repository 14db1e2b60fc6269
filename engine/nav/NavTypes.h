#pragma once
// Registers the navigation components and their fields for scene files.
namespace nh::content {
class Registry;
}

namespace nh {

void registerNavTypes(nh::content::Registry& registry);

}  // namespace nh
