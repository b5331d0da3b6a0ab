/*
 * Checks how service settings are loaded from the shipped data, parsed from text and then changed
 * by environment variables. Each failing input is compared with the complete message, so wording,
 * file name and field path are all fixed here. A change to a message or a range in the settings
 * code has to be matched in these tests.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/resources/DataFolder.h"
#include "platform/services/ServiceSettings.h"

namespace {

TEST(ServiceSettings, TheShippedFileNamesTheThreeIdentifiersAndBothPlacements) {
    sf::ServiceSettings s;
    std::string error;
    ASSERT_TRUE(sf::ServiceSettings::Load(sf::DataFolder(STILLFIRE_DATA_DIR), s, error)) << error;
    EXPECT_FALSE(s.gameID.empty());
    EXPECT_FALSE(s.leaderboard_stagetable.empty());
    EXPECT_FALSE(s.achievement_welcome.empty());
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(s.advertising.placements.size(), 2u);
    EXPECT_EQ(s.advertising.placements[0].id, "Rewarded_Android");
    EXPECT_EQ(s.advertising.fillRate, 1.0f);
}

TEST(ServiceSettings, BadSettingsNameTheFileAndTheField) {
    // The three required identifiers, put at the front of most cases so that the only thing wrong
    // is the field under test. The cases without it check a missing and an empty identifier.
    const std::string ids =
        R"("gameID": "1", "leaderboard_stagetable": "b", "achievement_welcome": "a")";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"{" + ids + R"(, "advertising": {"fillRate": 2}})",
         "S.json: advertising.fillRate: 2 is out of range: it must be at most 1"},
        {"{" + ids + R"(, "advertising": {"placements": [{"length": 3}]}})",
         "S.json: advertising.placements[0].id: expected an identifier, found none or an empty "
         "text"},
        {"{" + ids + R"(, "review": {"alwaysFail": true}})",
         "S.json: review.alwaysFail: unknown field of ServiceSettings.Review"},
        {R"({"gameID": "1", "achievement_welcome": "a"})",
         "S.json: leaderboard_stagetable: expected an identifier, found none or an empty text"},
        {R"({"gameID": "", "leaderboard_stagetable": "b", "achievement_welcome": "a"})",
         "S.json: gameID: expected an identifier, found none or an empty text"},
        {"{" + ids + R"(, "gameServices": {"responseDelay": -1}})",
         "S.json: gameServices.responseDelay: -1 is out of range: it must be at least 0"},
        {"{" + ids + R"(, "gameServices": {"titles": {"a": 3}}})",
         "S.json: gameServices.titles.a: expected a string, found a number"},
    };
    for (const Case& c : cases) {
        sf::ServiceSettings s;
        std::string error;
        EXPECT_FALSE(sf::ServiceSettings::Parse(c.text, "S.json", s, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ServiceSettings, EnvironmentSwitchesServicesToFailureAndSetsTheFillRate) {
    sf::ServiceSettings s;
    std::string error;
    ::setenv("STILLFIRE_ADS_FILL_RATE", "0", 1);
    ::setenv("STILLFIRE_SERVICES_FAIL", "games,review", 1);
    EXPECT_TRUE(s.ApplyEnvironment(error)) << error;
    EXPECT_EQ(s.advertising.fillRate, 0.0f);
    EXPECT_FALSE(s.advertising.alwaysFails);
    EXPECT_TRUE(s.gameServices.alwaysFails);
    EXPECT_TRUE(s.review.alwaysFails);
    ::setenv("STILLFIRE_SERVICES_FAIL", "ads,store", 1);
    EXPECT_FALSE(s.ApplyEnvironment(error));
    EXPECT_EQ(error,
              "STILLFIRE_SERVICES_FAIL: unknown service 'store' (ads, games, review or all)");
    ::setenv("STILLFIRE_ADS_FILL_RATE", "half", 1);
    // The bad service list is still set here, yet the message is about the fill rate, so the fill
    // rate is checked first.
    EXPECT_FALSE(s.ApplyEnvironment(error));
    EXPECT_EQ(error, "STILLFIRE_ADS_FILL_RATE: expected a number from 0 to 1, found 'half'");
    ::unsetenv("STILLFIRE_ADS_FILL_RATE");
    ::unsetenv("STILLFIRE_SERVICES_FAIL");
}

}  // namespace
