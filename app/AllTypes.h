#pragma once
// Registers every engine and game type with the global registry, once.
namespace nh::content {

void registerAllTypes();

}  // namespace nh::content
