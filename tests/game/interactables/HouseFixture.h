/*
 * Builds the level by hand in House's constructor and gives the tests short readers for what a
 * player would see, hear or carry. Tests and derived fixtures add their own objects to the same
 * world and step it themselves. Three managers keep static state that outlives a world, so it is
 * reset before the level is built and again afterwards.
 */
#pragma once
// A small level for the tests of the house's interactive things: the inventory,
// the message screen, the note screen and the named sounds ("PickupSFX",
// "ZapSFX"), with the audio recorded.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/ActionList.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio_fx/AudioManager_Fuse.h"
#include "game/inventory/InventoryManager.h"
#include "game/screens/CanvasPaper.h"
#include "game/screens/TextMessageControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::testing {

// At 1000 samples a second, 0.5 s gives 500 samples of a constant level. The name is what played()
// later looks for.
inline nh::ClipRef clip(const char* name, float seconds = 1.f) {
    return std::make_shared<const nh::AudioClip>(name, 1000, 1,
                                                 std::vector<float>(static_cast<std::size_t>(seconds * 1000.f), 0.25f));
}

struct House : ::testing::Test {
    House() {
        InventoryManager::ResetStatics();
        TextMessageControl::ResetStatics();
        AudioManager_Fuse::ResetStatics();
        world.createScene("Level");

        inventory = &world.createObject("Inventory").addComponent<InventoryManager>();

        nh::SceneObject& screen = world.createObject("MessageCanvas");
        // Inactive while the text and image are assigned, so that the message control finds both
        // when it starts.
        screen.setActive(false);
        messageCanvas = &screen.addComponent<nh::Canvas>();
        messageCanvas->setEnabled(false);
        messageText = &world.createObject("Text", &screen).addComponent<nh::Text>();
        auto& messages = screen.addComponent<TextMessageControl>();
        messages.messageTextItem = messageText;
        messages.imageTextItem = &world.createObject("Background", &screen).addComponent<nh::Image>();
        screen.setActive(true);

        nh::SceneObject& paper = world.createObject("PaperCanvas");
        paperCanvas = &paper.addComponent<nh::Canvas>();
        paperCanvas->setEnabled(false);
        paperText = &world.createObject("Text", &paper).addComponent<nh::Text>();
        paper.addComponent<CanvasPaper>().textMessage = paperText;

        nh::SceneObject& audio = world.createObject("Audio");
        audio.setActive(false);
        auto& sounds = audio.addComponent<AudioManager_Fuse>();
        for (const char* name : {"PickupSFX", "ZapSFX"}) {
            Sound s;
            s.name = name;
            s.clip = clip(name, 0.2f);
            // The list is filled before the object is activated, so the manager starts with both
            // sounds known.
            sounds.sounds.push_back(s);
        }
        audio.setActive(true);
    }
    ~House() override {
        // This body runs before the members are destroyed, so the statics are already reset when
        // the world and its components go.
        InventoryManager::ResetStatics();
        TextMessageControl::ResetStatics();
        AudioManager_Fuse::ResetStatics();
    }

    // The message on screen ("" when hidden).
    std::string message() const { return messageCanvas->enabled() ? messageText->text() : std::string(); }
    bool messageShown() const { return messageCanvas->enabled(); }
    nh::RecordingBackend& rec() { return *world.system<nh::AudioSystem>().recording(); }
    // Times a clip was started (one-shots and plays alike).
    int played(const char* clipName) { return static_cast<int>(rec().starts(clipName).size()); }
    int current() const { return inventory->CurrentItem.value(); }
    // The last item reported as used up; it reads -1 as long as there has been none.
    int removed() const { return inventory->RemovedItem.value(); }

    nh::World world;
    InventoryManager* inventory = nullptr;
    nh::Canvas* messageCanvas = nullptr;
    nh::Text* messageText = nullptr;
    nh::Canvas* paperCanvas = nullptr;
    nh::Text* paperText = nullptr;
};

// Counts how often an action list runs.
struct Counter {
    int n = 0;
    void attach(nh::ActionList& list) {
        // The listener holds a pointer to this counter, so the counter must not be moved, and must
        // not be destroyed while the list can still run.
        list.addListener([this] { ++n; });
    }
};

}  // namespace game::testing
