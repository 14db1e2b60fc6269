#pragma once
// A world, a registry with the probe types and the test content folder, and a
// way to load a scene written inline in the test.
#include "ProbeTypes.h"

#include "engine/content/SceneBuilder.h"
#include "engine/content/SceneDocument.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

#include <gtest/gtest.h>

#include <string>

class ContentTest : public ::testing::Test {
protected:
    ContentTest() {
        registry.setContentRoot(std::string(NH_TEST_DIR) + "/content");
        probe::registerProbeTypes(registry);
        registry.installActionInvoker();
        loader().setRegistry(registry);
        probe::Probe::instances = 0;
    }
    ~ContentTest() override { nh::content::Registry::global().installActionInvoker(); }

    nh::content::SceneLoader& loader() { return nh::content::SceneLoader::of(world); }

    // Builds the text as a scene and makes it live; nullptr (and `errors`) when it has errors.
    nh::Scene* load(const std::string& yaml, const std::string& name = "test") {
        errors.clear();
        auto doc = nh::content::SceneDocument::parse(yaml, "test.yaml", errors);
        if (!doc) return nullptr;
        nh::Scene& scene = world.createScene(name, "test.yaml", false);
        nh::content::SceneBuilder builder(world, registry, doc);
        if (!builder.buildScene(scene)) {
            errors = builder.errors();
            world.unloadScene(scene);
            world.flushDestroyed();
            return nullptr;
        }
        world.activateScene(scene);
        return &scene;
    }
    // The errors of a scene text, one per line.
    std::string errorsOf(const std::string& yaml) {
        nh::Scene* s = load(yaml);
        EXPECT_EQ(s, nullptr) << "the scene loaded without errors";
        return nh::content::joinErrors(errors);
    }

    template <class T = probe::Probe>
    T* find(const std::string& path) {
        nh::SceneObject* o = world.findObjectByPath(path);
        return o ? o->getComponent<T>() : nullptr;
    }

    nh::World world;
    nh::content::Registry registry;
    nh::content::ContentErrors errors;
};
