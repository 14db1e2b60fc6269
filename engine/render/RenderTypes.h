#pragma once
// Registers the rendering component types and their fields for scene files.
namespace nh::content {
class Registry;
}

namespace nh::render {

void registerRenderTypes(nh::content::Registry& registry);

}  // namespace nh::render
