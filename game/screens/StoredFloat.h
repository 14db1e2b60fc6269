#pragma once
// Reads a stored float setting; a value that is not a finite number counts as
// absent (with a warning), so a damaged store falls back to the first-run path.
#include <optional>
#include <string_view>

namespace game {

std::optional<float> ReadStoredFloat(std::string_view key);

}  // namespace game
