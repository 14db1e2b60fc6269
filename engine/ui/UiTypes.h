#pragma once
// Registers the UI component types and their fields for scene files.
namespace nh::content {
class Registry;
}

namespace nh::ui {

void registerUiTypes(nh::content::Registry& registry);

}  // namespace nh::ui
