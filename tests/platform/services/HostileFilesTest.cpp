// The player's files when something else stands in their place: a FIFO, a folder, a link to a
// file elsewhere, a file the run may not read. Each case runs in a child process with an alarm,
// so a run that would block shows as a failure rather than a hung suite.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include <gtest/gtest.h>

#include "ServiceWorld.h"
#include "StoreTestSupport.h"
#include "TempFolder.h"
#include "platform/services/EncryptedFileStore.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/LocalAchievements.h"
#include "platform/services/LocalLeaderboard.h"
#include "platform/services/StoreKey.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using storetest::ReadBytes;
using storetest::WriteBytes;

constexpr const char* kOutside = "outside, not the game's";

mode_t Mode(const fs::path& p) {
    struct stat info {};
    ::lstat(p.c_str(), &info);
    return info.st_mode;
}

/// A profile of a run that saved gold 200, then gold 300, with a leaderboard and achievements;
/// and a file outside it that nothing may write.
struct Profile {
    sftest::TempFolder temp;
    fs::path folder = temp / "profile";
    fs::path outside = temp / "outside.txt";

    Profile() {
        {
            servicetest::ServiceWorld world(servicetest::Settings(), folder);
            EXPECT_TRUE(world.services->store().SetString("data_1", "gold 200"));
            EXPECT_TRUE(world.services->store().SetString("data_1", "gold 300"));
        }
        sf::LocalLeaderboard(folder).Report("board", "Player", 3);
        sf::LocalAchievements(folder).Report("welcome", 100);
        WriteBytes(outside, kOutside);
    }

    /// What the store holds now, read as the game would.
    std::string Stored() const {
        std::string error;
        const auto key = sf::StoreKey::FromKeyFile(folder, error, /*readOnly=*/true);
        auto store = sf::EncryptedFileStore::Open(folder, *key, error,
                                                  sf::EncryptedFileStore::Access::ReadOnly);
        return store->GetString("data_1", "none");
    }
};

/// Opens the profile as a run does, reads the record, saves gold 400 and reports a score and
/// an achievement, in a child process that may take at most 20 s. Exit: 10 the services
/// refused the profile, else 20 + 4 * what was read (0 gold 300, 1 gold 200, 2 none)
/// + 2 * (saved) + (the leaderboard saved).
int RunOn(const Profile& p, bool unprivileged) {
    return storetest::InChild(
        [&] {
            ::alarm(20);
            sf::Engine engine(servicetest::Deterministic());
            std::string error;
            sf::Services* services =
                sf::Services::Install(engine, servicetest::Settings(), p.folder, error, 0ms);
            if (!services)
                return 10;
            const std::string read = services->store().GetString("data_1", "none");
            const int what = read == "gold 300" ? 0 : read == "gold 200" ? 1 : 2;
            const bool saved = services->store().SetString("data_1", "gold 400");
            sf::LocalLeaderboard board(p.folder);
            const bool reported = board.Report("board", "Player", 5);
            sf::LocalAchievements(p.folder).Report("welcome", 100);
            return 20 + 4 * what + 2 * saved + reported;
        },
        unprivileged, p.temp.path());
}

TEST(HostileFiles, NoFileInTheWayBlocksWritesThroughOrDestroysARecord) {
    enum class Kind { Fifo, Folder, Link, Unreadable };
    const std::pair<Kind, const char*> kinds[] = {{Kind::Fifo, "a FIFO"},
                                                  {Kind::Folder, "a folder"},
                                                  {Kind::Link, "a link to a file outside"},
                                                  {Kind::Unreadable, "mode 000, another user"}};
    const char* files[] = {"data_1.rec", "data_1.rec.bak", "store.key", "leaderboard.json",
                           "achievements.json"};
    for (const char* file : files) {
        for (const auto& [kind, kindName] : kinds) {
            SCOPED_TRACE(std::string(file) + " is " + kindName);
            Profile p;
            const fs::path target = p.folder / file;
            const std::string before = ReadBytes(target);
            if (kind != Kind::Unreadable)
                fs::remove(target);
            switch (kind) {
                case Kind::Fifo:
                    ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
                    break;
                case Kind::Folder:
                    fs::create_directory(target);
                    break;
                case Kind::Link:
                    fs::create_symlink(p.outside, target);
                    break;
                case Kind::Unreadable:
                    fs::permissions(target, fs::perms::none);
                    break;
            }
            const int status = RunOn(p, kind == Kind::Unreadable);
            ASSERT_NE(status, -1) << "blocked or crashed";
            EXPECT_EQ(ReadBytes(p.outside), kOutside) << "written through";
            // Whatever stood there is still there, or kept aside beside it.
            const fs::path aside = target.string() + ".bad-1";
            const std::string file_ = file;
            if (file_ == "store.key") {
                EXPECT_EQ(status, 10) << "a key that cannot be read is an error";
                EXPECT_EQ(Mode(target) & S_IFMT, kind == Kind::Fifo     ? S_IFIFO
                                                 : kind == Kind::Folder ? S_IFDIR
                                                 : kind == Kind::Link   ? S_IFLNK
                                                                        : S_IFREG);
                if (kind == Kind::Unreadable) {
                    fs::permissions(target, fs::perms::owner_read, fs::perm_options::add);
                    EXPECT_EQ(ReadBytes(target), before);
                }
                continue;
            }
            ASSERT_GE(status, 20);
            const int read = (status - 20) / 4;
            EXPECT_EQ(read, file_ == "data_1.rec" ? 1 : 0) << "what the run played with";
            EXPECT_TRUE((status - 20) & 2) << "not saved";
            EXPECT_EQ(p.Stored(), "gold 400");
            ASSERT_TRUE(fs::exists(fs::symlink_status(aside))) << "not kept aside";
            if (kind == Kind::Unreadable) {
                fs::permissions(aside, fs::perms::owner_read, fs::perm_options::add);
                EXPECT_EQ(ReadBytes(aside), before);
            }
            if (file_ == "leaderboard.json") {
                EXPECT_TRUE((status - 20) & 1) << "the leaderboard was not saved";
            }
            if (file_ == "data_1.rec.bak") {  // the record before the save became the backup
                EXPECT_NE(ReadBytes(p.folder / "data_1.rec.bak").size(), 0u);
            }
        }
    }
}

TEST(HostileFiles, TemporariesAreNeverOpenedThroughLinksAndAreOwnerOnly) {
    Profile p;
    // Links at a temporary's name, whether the old fixed one or a stale one of a killed run.
    const fs::path stale = p.folder / "data_1.rec.tmp-abc123";
    fs::create_hard_link(p.outside, p.folder / "data_1.rec.tmp");
    fs::create_hard_link(p.outside, stale);
    fs::create_symlink(p.outside, p.folder / "store.key.tmp");
    WriteBytes(p.folder / "leaderboard.json.tmp", "stale");
    fs::permissions(p.folder / "leaderboard.json.tmp", fs::perms::all);
    // A folder and a key left open to others are made owner-only.
    fs::permissions(p.folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(p.folder / "store.key", fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::others_read);
    const int status = RunOn(p, false);
    EXPECT_EQ(status, 20 + 2 + 1);
    EXPECT_EQ(ReadBytes(p.outside), kOutside);
    EXPECT_FALSE(fs::exists(stale)) << "a killed run's temporary stays";
    EXPECT_EQ(Mode(p.folder) & 0777, 0700u);
    EXPECT_EQ(Mode(p.folder / "store.key") & 0777, 0600u);
    for (const char* file :
         {"data_1.rec", "data_1.rec.bak", "leaderboard.json", "achievements.json"})
        EXPECT_EQ(Mode(p.folder / file) & 0777, 0600u) << file;

    // A new profile's key, with a stale world-writable temporary at the key's old name.
    sftest::TempFolder fresh;
    fs::create_directory(fresh / "profile");
    WriteBytes(fresh / "profile" / "store.key.tmp", "0123");
    fs::permissions(fresh / "profile" / "store.key.tmp", fs::perms::all);
    std::string error;
    ASSERT_TRUE(sf::StoreKey::FromKeyFile(fresh / "profile", error)) << error;
    EXPECT_EQ(Mode(fresh / "profile" / "store.key") & 0777, 0600u);
}

}  // namespace
