#pragma once
// Registers the sound components and their fields for scene files.
namespace nh::content {
class Registry;
}

namespace nh {

void registerAudioTypes(nh::content::Registry& registry);

}  // namespace nh
