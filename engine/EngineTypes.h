#pragma once
// Registers the engine's own component and asset types (transform-level objects,
// physics, audio, ui, render, input, behaviour trees, ...) by calling each
// facility's registration function. Called by the app and by tests, together
// with game::registerGameTypes.

namespace nh::content {

class Registry;

void registerEngineTypes(Registry& registry);

}  // namespace nh::content
