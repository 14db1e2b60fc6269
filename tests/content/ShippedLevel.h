#pragma once
// The shipped level scene1, loaded from content/ with every type registered and
// its first frame run (the navigation mesh is built when it starts).
#include "engine/EngineTypes.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

#include <string>

struct ShippedLevel {
    nh::content::Registry registry;  // outlives the world that uses it
    nh::World world;

    ShippedLevel() {
        nh::content::registerEngineTypes(registry);
        game::registerGameTypes(registry);
        nh::content::SceneLoader::of(world).setRegistry(registry);
        loaded = nh::content::SceneLoader::of(world).loadSceneFile(std::string(NH_SOURCE_DIR) +
                                                                   "/content/scenes/scene1.yaml");
        if (loaded) world.stepFrame();
    }
    bool loaded = false;
};
