/*
 * Checks the static game mode and the Prefs helpers, which read and write the preference store of
 * the current world. Prefs takes no world argument, so each test that reads or writes creates one
 * first, even where the variable is not used again.
 */
#include "engine/core/World.h"
#include "engine/store/Preferences.h"
#include "game/core/Prefs.h"
#include "game/core/StaticIndexOfJollock.h"

#include <gtest/gtest.h>

namespace {

using game::Prefs;
using game::StaticIndexOfJollock;

TEST(StaticIndexOfJollock, ResettingTheStaticsReturnsToBabyMode) {
    StaticIndexOfJollock::modeGame = 3;
    StaticIndexOfJollock::ResetStatics();
    EXPECT_EQ(StaticIndexOfJollock::modeGame, 1);
}

// Stored format: these names are the keys of players' existing preference stores;
// renaming one loses that setting on every device.
TEST(Prefs, KeyNamesGuardTheStoredFormat) {
    EXPECT_EQ(Prefs::Mode, "mode");
    EXPECT_EQ(Prefs::Stxxx, "stxxx");
    EXPECT_EQ(Prefs::Sensitive, "Sensitive");
    EXPECT_EQ(Prefs::Music, "Music");
    EXPECT_EQ(Prefs::IsShowContinueButton, "isShowContinueButton");
}

TEST(Prefs, ReadsReportAnAbsentKeyInsteadOfADefault) {
    nh::World world;
    EXPECT_FALSE(Prefs::TryGetInt(Prefs::Mode).has_value());
    EXPECT_FALSE(Prefs::TryGetFloat(Prefs::Sensitive).has_value());

    Prefs::SetInt(Prefs::Mode, 0);  // a stored 0 is a value, not an absence
    Prefs::SetFloat(Prefs::Sensitive, 0.5f);
    EXPECT_EQ(Prefs::TryGetInt(Prefs::Mode), 0);
    EXPECT_FLOAT_EQ(*Prefs::TryGetFloat(Prefs::Sensitive), 0.5f);
    // Looks into the world's own store to show that Prefs wrote there and under the plain key.
    EXPECT_TRUE(world.system<nh::Preferences>().store().hasKey("mode"));
}

TEST(Prefs, MarkPresentWritesOneOnlyWhenTheKeyIsMissing) {
    nh::World world;
    Prefs::MarkPresent(Prefs::Stxxx);
    EXPECT_EQ(Prefs::TryGetInt(Prefs::Stxxx), 1);
    // Any value other than 1 will do: it shows that MarkPresent leaves an existing entry alone.
    Prefs::SetInt("scene2", 7);
    Prefs::MarkPresent("scene2");
    EXPECT_EQ(Prefs::TryGetInt("scene2"), 7);
}

TEST(Prefs, EachWorldStartsWithAFreshStoreThatCanBeReplaced) {
    {
        // The inner block ends the first world before the second is made, so the stored 3 must
        // vanish with it.
        nh::World first;
        Prefs::SetInt(Prefs::Mode, 3);
    }
    nh::World second;
    EXPECT_FALSE(Prefs::HasKey(Prefs::Mode));

    nh::PreferenceStore prepared = nh::PreferenceStore::inMemory();
    prepared.setInt("mode", 2);
    // The prepared store is moved in and replaces the world's own; Prefs reads from it at once.
    second.system<nh::Preferences>().use(std::move(prepared));
    EXPECT_EQ(Prefs::TryGetInt(Prefs::Mode), 2);
}

}  // namespace
