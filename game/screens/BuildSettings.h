#pragma once
// Settings of the build that the code hands to the platform. Change them here, not
// in the callers.
#include <string_view>

namespace game::build {

// The game's own page in the app store, opened by the rate button.
inline constexpr std::string_view kStorePageUrl = "https://store.example.com/apps/night-house";

}  // namespace game::build
