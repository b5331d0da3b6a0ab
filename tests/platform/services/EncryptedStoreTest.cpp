/*
 * Runs the encrypted store, its key and its record format against real files in a temporary
 * folder. Most tests write through a store, alter or remove files on disk behind its back, then
 * read again and check the value returned, the logged reason and the files left beside the record.
 * One rule runs through them: a write turns the previous record into the backup, and a record that
 * cannot be opened is renamed aside, after which the backup or the caller's default answers. The
 * failing writes run in a child process, so that their limits do not reach the other tests.
 */
#include <sys/stat.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/services/DurableFile.h"
#include "platform/services/EncryptedFileStore.h"
#include "platform/services/StoreKey.h"
#include "platform/services/StoreRecord.h"

namespace {

using storetest::ReadBytes;
using storetest::WriteBytes;
namespace fs = std::filesystem;

// Contains the plain word "gold", which the first test searches for in the sealed file to show
// that the value is not readable there.
const std::string kProfile = R"({"Header":0,"gold":150,"maxDifficultyIndex":2})";

// Opens a store on a folder and forwards calls to it through the arrow operator. A failed open is
// recorded by a non-fatal check, so the pointer is then null and must not be used. Destroying the
// wrapper destroys the store, which the tests use to model the end of a run.
struct Store {
    explicit Store(const fs::path& folder, const sf::StoreKey& key = Key()) {
        std::string error;
        store = sf::EncryptedFileStore::Open(folder, key, error);
        EXPECT_TRUE(store) << error;
    }
    // One random key for the whole process, made on first use. Two stores opened with the default
    // argument can therefore read each other's records; a test that needs a mismatch passes a key
    // of its own.
    static sf::StoreKey Key() {
        static const sf::StoreKey key = sf::StoreKey::Generate();
        return key;
    }
    sf::EncryptedFileStore* operator->() const { return store.get(); }
    std::unique_ptr<sf::EncryptedFileStore> store;
};

// Only the nine permission bits are kept, so results compare directly with octal values such as
// 0600. The struct starts zeroed, so a path that cannot be examined gives 0 and fails those
// comparisons.
mode_t Mode(const fs::path& p) {
    struct stat info {};
    ::stat(p.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(EncryptedStore, KeepsSealedRecordsAndThePreviousOneAsBackup) {
    sftest::TempFolder temp;
    const fs::path folder = temp / "profile";
    {
        // The folder does not exist yet, so opening the store has to create it; the 0700 check
        // below depends on that. The scope ends this store before the files are inspected and a
        // second one is opened.
        Store store(folder);
        EXPECT_EQ(store->GetString("data_1", "none"), "none");
        ASSERT_TRUE(store->SetString("data_1", "first value"));
        // The second write of the same key moves "first value" into the backup, which is what the
        // last read of this test gets back.
        ASSERT_TRUE(store->SetString("data_1", kProfile));
        EXPECT_EQ(store->GetString("data_1", ""), kProfile);
        // A key that is no plain file name still gets a file of its own inside the folder.
        ASSERT_TRUE(store->SetString("../odd key/", "x"));
        EXPECT_EQ(store->GetString("../odd key/", ""), "x");
        EXPECT_EQ(store->RecordPath("../odd key/").parent_path(), folder);
    }
    EXPECT_EQ(Mode(folder), 0700u);
    const std::string sealed = ReadBytes(folder / "data_1.rec");
    EXPECT_EQ(sealed.find("gold"), std::string::npos) << "stored in the clear";
    EXPECT_EQ(Mode(folder / "data_1.rec"), 0600u);
    Store reopened(folder);
    EXPECT_EQ(reopened->GetString("data_1", ""), kProfile);
    // The backup is the record before the last write.
    fs::remove(folder / "data_1.rec");
    EXPECT_EQ(reopened->GetString("data_1", ""), "first value");
}

TEST(EncryptedStore, BadRecordsAreLoggedKeptAsideAndTheBackupOrTheDefaultServes) {
    // One way to spoil a record: the damage is applied to the file's raw bytes, and the text is
    // the reason expected in the log. Losing the last 5 bytes is noticed only by authentication,
    // while cutting the file to 10 bytes is reported as truncated.
    struct Case {
        const char* name;
        std::function<void(std::string& record)> damage;
        const char* logged;
    };
    const Case cases[] = {
        {"flipped byte", [](std::string& r) { r[r.size() / 2] ^= 0x20; }, "failed authentication"},
        {"flipped last byte", [](std::string& r) { r.back() ^= 1; }, "failed authentication"},
        {"truncated", [](std::string& r) { r.resize(r.size() - 5); }, "failed authentication"},
        {"cut in the header", [](std::string& r) { r.resize(10); }, "truncated"},
        {"empty", [](std::string& r) { r.clear(); }, "truncated"},
        {"not a record", [](std::string& r) { r = "{\"gold\": 99999999}"; }, "not a store record"},
    };
    for (const Case& c : cases) {
        // With a backup, two writes leave "older" in the .bak file, so the damaged read returns
        // "older". Alone, there is one write and no backup, so the read returns "default".
        for (const bool withBackup : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withBackup ? " with backup" : " alone"));
            sftest::TempFolder temp;
            Store store(temp.path());
            if (withBackup)
                store->SetString("data_1", "older");
            store->SetString("data_1", kProfile);
            std::string record = ReadBytes(temp / "data_1.rec");
            c.damage(record);
            WriteBytes(temp / "data_1.rec", record);
            if (!withBackup)
                fs::remove(temp / "data_1.rec.bak");

            // Capturing starts after the setup, so the first entry belongs to the read of the
            // damaged record.
            sf::LogCapture log;
            EXPECT_EQ(store->GetString("data_1", "default"), withBackup ? "older" : "default");
            // Fatal on purpose: the next line takes the first entry, which must exist.
            ASSERT_GE(log.Count(sf::LogLevel::Error), 1u);
            const std::string& line = log.entries().front().message;
            EXPECT_NE(line.find("key 'data_1'"), std::string::npos) << line;
            EXPECT_NE(line.find((temp / "data_1.rec").string()), std::string::npos) << line;
            EXPECT_NE(line.find(c.logged), std::string::npos) << line;
            // Never deleted: the damaged bytes are kept beside the record.
            EXPECT_EQ(ReadBytes(temp / "data_1.rec.bad-1"), record);
            // The record was renamed, not copied, so its own name is free for the next write.
            EXPECT_FALSE(fs::exists(temp / "data_1.rec"));
            // Writing again works and later reads are quiet.
            ASSERT_TRUE(store->SetString("data_1", "new"));
            // Drops the errors of the damaged read, so the count of zero below covers only the
            // read after the new write.
            log.Clear();
            EXPECT_EQ(store->GetString("data_1", ""), "new");
            EXPECT_EQ(log.Count(sf::LogLevel::Error), 0u);
        }
    }
}

TEST(EncryptedStore, ADamagedBackupIsReportedAndKeptAsideRatherThanReplacedUnseen) {
    sftest::TempFolder temp;
    {
        // Leaves kProfile as the record and "older" as the backup, then closes the store so that a
        // newly opened one meets the damage.
        Store store(temp.path());
        store->SetString("data_1", "older");
        store->SetString("data_1", kProfile);
    }
    std::string backup = ReadBytes(temp / "data_1.rec.bak");
    backup[backup.size() / 2] ^= 1;
    WriteBytes(temp / "data_1.rec.bak", backup);

    Store store(temp.path());
    sf::LogCapture log;
    // The record itself is sound, so the value is right although the backup is not. The first read
    // still checks the backup, logs it and renames it; the second finds nothing more to report,
    // hence exactly one error.
    EXPECT_EQ(store->GetString("data_1", ""), kProfile);
    EXPECT_EQ(store->GetString("data_1", ""), kProfile);
    ASSERT_EQ(log.Count(sf::LogLevel::Error), 1u) << "said once";
    EXPECT_TRUE(log.Contains((temp / "data_1.rec.bak").string() + ": failed authentication"));
    EXPECT_EQ(ReadBytes(temp / "data_1.rec.bak.bad-1"), backup);
    // This write has to make a new backup out of kProfile. Once the record is removed, reading
    // kProfile proves that the backup slot was refilled.
    ASSERT_TRUE(store->SetString("data_1", "newest"));
    fs::remove(temp / "data_1.rec");
    EXPECT_EQ(store->GetString("data_1", ""), kProfile) << "the backup is the record before";
}

TEST(EncryptedStore, ARecordCopiedOverAnotherKeyOrSealedWithAnotherKeyIsRefused) {
    sftest::TempFolder temp;
    Store store(temp.path());
    store->SetString("data_1", kProfile);
    store->SetString("other", "other value");
    // Both records are sealed with the same store key, so the copy is authentic; it is refused
    // because a record is bound to the key name it was sealed for.
    fs::copy_file(temp / "other.rec", temp / "data_1.rec", fs::copy_options::overwrite_existing);
    fs::remove(temp / "data_1.rec.bak");
    sf::LogCapture log;
    EXPECT_EQ(store->GetString("data_1", "default"), "default");
    EXPECT_TRUE(log.Contains("holds the value of another key"));

    // A second store on the same folder with a different random key. It reads other.rec, which the
    // copying above left intact, so the mismatch of keys alone causes the refusal.
    Store wrongKey(temp.path(), sf::StoreKey::Generate());
    EXPECT_EQ(wrongKey->GetString("other", "default"), "default");
    EXPECT_TRUE(log.Contains("failed authentication"));
    EXPECT_TRUE(fs::exists(temp / "other.rec.bad-1"));
}

TEST(EncryptedStore, KeyFileIsMadeOwnerOnlyAndAMissingOrBadOneIsReplaced) {
    sftest::TempFolder temp;
    const fs::path folder = temp / "profile";
    std::string error;
    // The folder is missing at this point, so the call creates it along with the key file. The
    // second call must read that file back instead of generating another key.
    std::optional<sf::StoreKey> key = sf::StoreKey::FromKeyFile(folder, error);
    ASSERT_TRUE(key) << error;
    EXPECT_EQ(Mode(folder / "store.key"), 0600u);
    std::optional<sf::StoreKey> again = sf::StoreKey::FromKeyFile(folder, error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ToHex(), key->ToHex());
    // The temporary store is gone at the end of the statement, leaving a record sealed with the
    // first key.
    Store(folder, *key)->SetString("data_1", kProfile);

    // Missing key file: a new key, and the record it cannot open is kept aside.
    fs::remove(folder / "store.key");
    std::optional<sf::StoreKey> fresh = sf::StoreKey::FromKeyFile(folder, error);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->ToHex(), key->ToHex());
    sf::LogCapture log;
    EXPECT_EQ(Store(folder, *fresh)->GetString("data_1", "default"), "default");
    EXPECT_TRUE(fs::exists(folder / "data_1.rec.bad-1"));
    EXPECT_TRUE(log.Contains("failed authentication"));

    // A key file that holds no key is kept aside and replaced.
    WriteBytes(folder / "store.key", "not a key\n");
    std::optional<sf::StoreKey> replaced = sf::StoreKey::FromKeyFile(folder, error);
    ASSERT_TRUE(replaced) << error;
    EXPECT_EQ(ReadBytes(folder / "store.key.bad-1"), "not a key\n");
    EXPECT_TRUE(log.Contains("not a store key"));
    // The last message logged, after the replacement, must not reveal the new key.
    EXPECT_EQ(log.entries().back().message.find(replaced->ToHex()), std::string::npos);
}

TEST(EncryptedStore, KeyFromTheEnvironmentWinsAndABadOneIsAnError) {
    sftest::TempFolder temp;
    const std::string hex = sf::StoreKey::Generate().ToHex();
    std::string error;
    ::setenv("STILLFIRE_STORE_KEY", hex.c_str(), 1);
    std::optional<sf::StoreKey> key = sf::StoreKey::ForFolder(temp.path(), error);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ToHex(), hex);
    // A key given by the environment is not written into the folder.
    EXPECT_FALSE(fs::exists(temp / "store.key"));
    ::setenv("STILLFIRE_STORE_KEY", "1234", 1);
    // Four digits instead of 64: the call fails with an error and does not fall back to a key
    // file.
    EXPECT_FALSE(sf::StoreKey::ForFolder(temp.path(), error));
    EXPECT_EQ(error, "STILLFIRE_STORE_KEY: expected 64 hexadecimal digits");
    ::unsetenv("STILLFIRE_STORE_KEY");
}

TEST(EncryptedStore, AFailedWriteIsLoggedAndKeepsTheStoredRecord) {
    // Larger than the 1000-byte limit set below, so the write cannot complete in the full disk
    // case.
    const std::string big(4000, 'x');
    struct Case {
        const char* name;
        bool readOnlyFolder;
    };
    for (const Case c : {Case{"read-only folder", true}, Case{"full disk", false}}) {
        SCOPED_TRACE(c.name);
        sftest::TempFolder temp;
        // Stores a good record while writing still works; the failing write must leave this one
        // readable.
        Store(temp.path())->SetString("data_1", kProfile);
        if (c.readOnlyFolder)
            fs::permissions(temp.path(), fs::perms::owner_read | fs::perms::owner_exec);
        // The file size limit applies to a whole process, so it is set in a child. The child's
        // result says which check failed: 1 the write was accepted, 2 the log was wrong, 3 the old
        // value was lost, 0 all held.
        const int status = storetest::InChild(
            [&] {
                if (!c.readOnlyFolder)
                    storetest::LimitFileSize(1000);
                // Created inside the child, because messages logged there do not reach the
                // parent's memory.
                sf::LogCapture log;
                Store store(temp.path());
                if (store->SetString("data_1", big))
                    return 1;
                if (log.Count(sf::LogLevel::Error) != 1 || !log.Contains("not saved"))
                    return 2;
                if (store->GetString("data_1", "") != kProfile)
                    return 3;
                return 0;
            },
            c.readOnlyFolder, temp.path());
        EXPECT_EQ(status, 0);
        // Gives the owner write access again before the parent goes on working in the folder.
        fs::permissions(temp.path(), fs::perms::owner_all);
        for (const auto& entry : fs::directory_iterator(temp.path()))
            EXPECT_FALSE(sf::durable::IsTemporaryName(entry.path().filename().string()))
                << "left behind: " << entry.path();
        EXPECT_EQ(Store(temp.path())->GetString("data_1", ""), kProfile);
    }
}

TEST(StoreRecord, OpensOnlyWhatItSealed) {
    const sf::StoreKey key = sf::StoreKey::Generate();
    // Sealing the same value twice gives different bytes, yet each record opens under the name it
    // was sealed for. An empty value is a valid one and reports Ok, while asking for "j" with a
    // record of "k" reports OtherKey.
    const std::string a = sf::store_record::Seal(key, "k", "value");
    const std::string b = sf::store_record::Seal(key, "k", "value");
    EXPECT_NE(a, b) << "a fresh nonce for every write";
    EXPECT_EQ(sf::store_record::Open(key, "k", a).value, "value");
    EXPECT_EQ(sf::store_record::Open(key, "k", sf::store_record::Seal(key, "k", "")).status,
              sf::store_record::Opened::Status::Ok);
    EXPECT_EQ(sf::store_record::Open(key, "j", a).status,
              sf::store_record::Opened::Status::OtherKey);
}

}  // namespace
