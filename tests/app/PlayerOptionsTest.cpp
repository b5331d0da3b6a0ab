// The player's options, the stages' best times and the tutorial's flag live in the store beside
// the profile's record, which keeps its text as it was; the next run reads them back.
#include <gtest/gtest.h>

#include <string>

#include "RoadWorld.h"
#include "StoredProfile.h"
#include "TempFolder.h"
#include "app/Account.h"
#include "app/BestTimes.h"
#include "app/PlayerOptions.h"

namespace {

using apptest::RoadWorld;

TEST(PlayerOptions, TheirTextReadsBackAndBadValuesKeepTheDefaults) {
    PlayerOptions set;
    set.leftHanded = true;
    set.joystickFixed = true;
    set.joystickSize = 1.25f;
    set.buttonSize = 0.8f;
    set.reducedMotion = true;
    set.vibration = false;
    EXPECT_EQ(PlayerOptions::FromText(set.ToText()), set);

    const struct {
        const char* text;
        PlayerOptions expected;
        bool bad;
    } cases[] = {
        {"", {}, false},
        {"not json", {}, true},
        {"[1, 2]", {}, true},
        {R"({"leftHanded": "yes", "buttonSize": "big"})", {}, false},  // wrong types: defaults
        {R"({"joystickSize": 9, "buttonSize": 0.1})",
         {.joystickSize = PlayerOptions::MAX_SIZE, .buttonSize = PlayerOptions::MIN_SIZE},
         false},
        {R"({"vibration": false, "unknown": 3})", {.vibration = false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(PlayerOptions::FromText(c.text, &error), c.expected);
        EXPECT_EQ(!error.empty(), c.bad);
    }
}

TEST(BestTimes, OnlyAFasterClearOfAStageIsKept) {
    BestTimes times;
    EXPECT_LT(times.Get(3), 0.0f);
    EXPECT_TRUE(times.Offer(3, 61.5f));
    EXPECT_FALSE(times.Offer(3, 70.0f));
    EXPECT_TRUE(times.Offer(3, 48.25f));
    EXPECT_FALSE(times.Offer(4, 0.0f));
    EXPECT_FALSE(times.Offer(4, -1.0f));
    EXPECT_FLOAT_EQ(BestTimes::FromText(times.ToText()).Get(3), 48.25f);
    // Members that are no stage number, or no time, are left out.
    const BestTimes read = BestTimes::FromText(R"({"2": 40, "x": 3, "0": 5, "5": "fast"})");
    EXPECT_FLOAT_EQ(read.Get(2), 40.0f);
    EXPECT_LT(read.Get(0), 0.0f);
    EXPECT_LT(read.Get(5), 0.0f);
}

TEST(PlayerOptions, StoredBesideTheProfileAndReadBackByTheNextRun) {
    sftest::TempFolder temp;
    const auto profile = temp / "profile";
    std::string recordBefore;
    {
        RoadWorld first(profile);
        GameManager& manager = *first.manager;
        EXPECT_TRUE(manager.IsTutorialDue());
        first.engine.Frame();
        recordBefore = apptest::ReadStoredText(profile, Account::SAVE_KEY);
        PlayerOptions options = manager.GetOptions();
        EXPECT_EQ(options, PlayerOptions{});
        options.leftHanded = true;
        options.buttonSize = 1.4f;
        manager.SetOptions(options);
        manager.SetTutorialDone();
        EXPECT_TRUE(manager.RecordClearTime(2, 55.5f));
        EXPECT_FALSE(manager.RecordClearTime(2, 56.0f));
        // A size being dragged is not stored until asked.
        options.joystickSize = 1.2f;
        manager.SetOptions(options, false);
        EXPECT_FLOAT_EQ(manager.GetOptions().joystickSize, 1.2f);
    }
    // The profile's own record is as it was: the options are not part of it.
    EXPECT_EQ(apptest::ReadStoredText(profile, Account::SAVE_KEY), recordBefore);
    RoadWorld second(profile);
    const GameManager& manager = *second.manager;
    EXPECT_TRUE(manager.GetOptions().leftHanded);
    EXPECT_FLOAT_EQ(manager.GetOptions().buttonSize, 1.4f);
    EXPECT_FLOAT_EQ(manager.GetOptions().joystickSize, 1.0f);
    EXPECT_FALSE(manager.IsTutorialDue());
    EXPECT_FLOAT_EQ(manager.GetBestTime(2), 55.5f);
}

TEST(PlayerOptions, TheTutorialIsDueOnlyToANewProfile) {
    sftest::TempFolder temp;
    const auto profile = temp / "profile";
    {
        RoadWorld first(profile);
        first.manager->AddPlayCount();  // a player from before the tutorial, one match played
        first.manager->Save();
    }
    RoadWorld second(profile);
    EXPECT_FALSE(second.manager->IsTutorialDue());
}

}  // namespace
