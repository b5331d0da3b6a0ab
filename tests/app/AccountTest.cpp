/*
 * Checks how Account reads and writes its profile, one JSON string under SAVE_KEY in an encrypted
 * store. Each test builds a ProfileStore, often plants a string in it, then constructs an Account
 * and calls Load. The order matters: the constructor already replaces a stored string that is too
 * short, while the getters give stored values only after Load. Results are checked both through
 * the getters and as the exact text left in the store.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "app/Account.h"
#include "platform/core/Log.h"
#include "platform/services/EncryptedFileStore.h"
#include "platform/services/StoreKey.h"

namespace {

using ModelType = ModelDatabase::ModelType;

// Compared as text, so the order of the members and the way numbers are written are part of what
// the tests pin down.
const std::string kDefaultRecord =
    R"({"Header":0,"availableModels":1,"currentModel":1,"gold":0,"currentDifficultyIndex":1,)"
    R"("maxDifficultyIndex":1,"bgmVolume":0.5,"effectVolume":0.5,"playCount":0,"isReview":false})";

/// The real store in a temporary folder.
struct ProfileStore {
    ProfileStore() {
        std::string error;
        store = sf::EncryptedFileStore::Open(temp.path(), sf::StoreKey::Generate(), error);
    }
    std::string Stored() { return store->GetString(Account::SAVE_KEY, ""); }
    // Declared before the store, so it is destroyed after it: the folder is removed only once the
    // store is gone.
    sftest::TempFolder temp;
    std::unique_ptr<sf::EncryptedFileStore> store;
};

TEST(Account, AFreshInstallStoresTheDefaultRecord) {
    ProfileStore s;
    Account account(*s.store);
    // Checked before Load, because the constructor alone must have written the record.
    EXPECT_EQ(s.Stored(), kDefaultRecord);
    account.Load();
    EXPECT_EQ(account.GetGold(), 0);
    EXPECT_EQ(account.GetAvailableModels(), ModelType::Common1);
    EXPECT_EQ(account.GetCurrentModel(), ModelType::Common1);
    EXPECT_EQ(account.GetCurrentDifficultyDataIndex(), 1);
    EXPECT_EQ(account.GetCurrentMaxDifficultyDataIndex(), 1);
    EXPECT_EQ(account.GetBGMVolume(), 0.5f);
    EXPECT_EQ(account.GetEffectVolume(), 0.5f);
    EXPECT_FALSE(account.IsWirteReview());
}

// The limit counts characters, not bytes: the last case holds a two-byte letter, so its 10 bytes
// are 9 characters and it is replaced by the defaults.
TEST(Account, NineCharactersAreNoProfileAndTenAreRead) {
    struct Case {
        std::string stored;
        bool profile;
    };
    const Case cases[] = {
        {"", false},
        {"{\"gld\":1}", false},           // 9 characters
        {"{\"gold\":1}", true},           // 10 characters
        {"{\"g\":\"\xC3\xA9\"}", false},  // 9 characters in 10 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ProfileStore s;
        s.store->SetString(Account::SAVE_KEY, c.stored);
        ASSERT_EQ(Account::CountCharacters(c.stored) >= 10, c.profile);
        Account account(*s.store);
        // A string long enough to be a profile is left as it was; a shorter one is overwritten
        // with the default record.
        EXPECT_EQ(s.Stored() == kDefaultRecord, !c.profile);
        if (c.profile) {
            EXPECT_EQ(account.GetGold(), 0) << "zero until Load";
            account.Load();
            EXPECT_EQ(account.GetGold(), 1);
            EXPECT_EQ(account.GetCurrentModel(), ModelType::None) << "missing members read 0";
        }
    }
}

TEST(Account, SaveThenLoadGivesBackEveryFieldAndHeaderIsAlwaysWrittenAsZero) {
    ProfileStore s;
    // Owned models are bit flags: 4097 is 4096 + 1. The unknown member "extra" is dropped on
    // saving, and the whole number 1 comes back as 1.0 for a volume.
    s.store->SetString(Account::SAVE_KEY,
                       R"({"Header":7,"gold":-100,"availableModels":4097,"currentModel":4096,)"
                       R"("currentDifficultyIndex":3,"maxDifficultyIndex":4,"bgmVolume":0.3,)"
                       R"("effectVolume":1,"playCount":12,"isReview":true,"extra":[1]})");
    Account account(*s.store);
    account.Load();
    account.Save();
    EXPECT_EQ(s.Stored(), R"({"Header":0,"availableModels":4097,"currentModel":4096,"gold":-100,)"
                          R"("currentDifficultyIndex":3,"maxDifficultyIndex":4,"bgmVolume":0.3,)"
                          R"("effectVolume":1.0,"playCount":12,"isReview":true})");

    account.AddGold(1234);
    account.RegisterAvailableModel(ModelType::Tank2);
    account.SetCurrentModel(ModelType::Tank2);
    account.SetBGMVolume(0.125f);
    account.SetEffectVolume(0.0f);
    account.SetCurrentDifficultyDataIndex(5);
    account.SetCurrentMaxDifficultyDataIndex(6);
    account.AddPlayCount();
    account.SetWirteReview(false);
    account.Save();
    // A second Account on the same store shows that the values went through the saved text and not
    // just the first object's memory.
    Account reread(*s.store);
    reread.Load();
    EXPECT_EQ(reread.GetGold(), 1134);
    // Registering adds a bit and keeps the others: 4097 | 128 is 4225. The gold above is likewise
    // a sum, -100 + 1234 = 1134.
    EXPECT_EQ(static_cast<int>(reread.GetAvailableModels()), 4097 | 128);
    EXPECT_EQ(reread.GetCurrentModel(), ModelType::Tank2);
    EXPECT_EQ(reread.GetBGMVolume(), 0.125f);
    EXPECT_EQ(reread.GetEffectVolume(), 0.0f);
    EXPECT_EQ(reread.GetCurrentDifficultyDataIndex(), 5);
    EXPECT_EQ(reread.GetCurrentMaxDifficultyDataIndex(), 6);
    EXPECT_EQ(reread.GetPlayCount(), 13);
    EXPECT_FALSE(reread.IsWirteReview());
}

TEST(Account, GoldAndOwnedModelEventsFollowTheRules) {
    ProfileStore s;
    Account account(*s.store);
    account.Load();
    std::vector<int> gold;
    std::vector<int> characters;
    // The events are static and the listeners capture local vectors, so both are removed at the
    // end of the test.
    const sf::ListenerId g = Account::onUpdatedGold.AddListener([&](int v) { gold.push_back(v); });
    const sf::ListenerId c =
        Account::onUpdatedCharacter.AddListener([&](int v) { characters.push_back(v); });
    account.AddGold(200);
    account.AddGold(-300);
    EXPECT_EQ(account.GetGold(), -100);
    // The event carries the new balance, not the amount added: 200, then 200 - 300 = -100. A
    // balance may go below zero.
    EXPECT_EQ(gold, (std::vector<int>{200, -100}));
    account.RegisterAvailableModel(ModelType::Common1);  // already owned
    EXPECT_TRUE(characters.empty());
    account.RegisterAvailableModel(ModelType::Runner2);
    EXPECT_EQ(characters, std::vector<int>{0});
    EXPECT_TRUE(account.IsAvailableModel(ModelType::Runner2));
    // None has no bit set, so a plain (owned & model) == model test would wrongly count it as
    // owned.
    EXPECT_FALSE(account.IsAvailableModel(ModelType::None));
    EXPECT_FALSE(account.IsAvailableModel(ModelType::Tank1));
    Account::onUpdatedGold.RemoveListener(g);
    Account::onUpdatedCharacter.RemoveListener(c);
}

TEST(Account, AnUnreadableProfileIsKeptAsideAndTheDefaultsAreUsed) {
    // No JSON, JSON that is not an object, and an object cut short. The last is exactly 10
    // characters, so all three pass the length check and reach the parser.
    for (const char* stored : {"not json at all", "[1,2,3,4,5,6]", R"({"gold":12)"}) {
        SCOPED_TRACE(stored);
        ProfileStore s;
        s.store->SetString(Account::SAVE_KEY, stored);
        // Opened before the Account exists, so the error is caught whether construction or Load
        // reports it.
        sf::LogCapture log;
        Account account(*s.store);
        account.Load();
        EXPECT_TRUE(log.Contains("not a readable record", sf::LogLevel::Error));
        EXPECT_EQ(s.store->GetString(Account::UNREADABLE_KEY, ""), stored);
        EXPECT_EQ(s.Stored(), kDefaultRecord);
        EXPECT_EQ(account.GetCurrentModel(), ModelType::Common1);
        EXPECT_EQ(account.GetCurrentDifficultyDataIndex(), 1);
    }
}

TEST(Account, MembersOfTheWrongKindReadAsZeroAndAreLogged) {
    ProfileStore s;
    // 4294967296 is 2^32, too big for 32 bits, and 1e300 is too big for a float. 2.0 is accepted
    // as the integer 2, while 2.5 is refused.
    s.store->SetString(Account::SAVE_KEY,
                       R"({"gold":"lots","playCount":4294967296,"bgmVolume":1e300,)"
                       R"("isReview":1,"maxDifficultyIndex":2.0,"currentDifficultyIndex":2.5})");
    Account account(*s.store);
    sf::LogCapture log;
    account.Load();
    EXPECT_EQ(account.GetGold(), 0);
    EXPECT_EQ(account.GetPlayCount(), 0);
    EXPECT_EQ(account.GetBGMVolume(), 0.0f);
    EXPECT_FALSE(account.IsWirteReview());
    EXPECT_EQ(account.GetCurrentMaxDifficultyDataIndex(), 2);
    EXPECT_EQ(account.GetCurrentDifficultyDataIndex(), 0);
    // One each for gold, playCount, bgmVolume, isReview and currentDifficultyIndex; members that
    // are merely absent add no warning.
    EXPECT_EQ(log.Count(sf::LogLevel::Warning), 5u);
    EXPECT_TRUE(log.Contains("member 'gold': expected a 32-bit integer"));
}

}  // namespace
