#pragma once
// The world's preference store: a fresh store in memory unless a file store is
// installed (the app opens the user's file for play, or --prefs PATH).
#include "engine/core/EngineSystem.h"
#include "engine/store/PreferenceStore.h"

#include <filesystem>

namespace nh {

class World;

class Preferences : public EngineSystem {
public:
    explicit Preferences(World&) : store_(PreferenceStore::inMemory()) {}
    SystemOrder order() const override { return SystemOrder::Services; }

    PreferenceStore& store() { return store_; }
    void use(PreferenceStore store) { store_ = std::move(store); }
    void openFile(const std::filesystem::path& file) { store_ = PreferenceStore(file); }

private:
    PreferenceStore store_;
};

// The current world's store.
PreferenceStore& prefs();

}  // namespace nh
