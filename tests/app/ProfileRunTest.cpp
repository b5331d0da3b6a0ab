/*
 * Plays headless matches against a profile folder on disk and checks what is left there for the
 * next start. Each test works in a temporary folder of its own, where the record is either stored
 * beforehand through the encrypted store or left for the run to make. The outcome is read from the
 * exit code and text of RunHeadless, from a HeadlessMatch opened on the folder, or from the stored
 * record itself. Runs that need process-wide limits, or that must overlap, go into child processes
 * so that the test process keeps its own state.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "StoredProfile.h"
#include "TempFolder.h"
#include "app/Account.h"
#include "app/Commands.h"
#include "app/GameManager.h"
#include "app/HeadlessMatch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/EncryptedFileStore.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/Services.h"
#include "platform/services/StoreKey.h"
#include "platform/services/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;

/// Stores `record` as the profile of a new profile folder, as a run of the game would.
void StoreProfile(const fs::path& folder, const std::string& record) {
    std::string error;
    const auto key = sf::StoreKey::FromKeyFile(folder, error);
    // A failed ASSERT returns from this helper only; the calling test carries on and then fails on
    // its own checks.
    ASSERT_TRUE(key) << error;
    auto store = sf::EncryptedFileStore::Open(folder, *key, error);
    ASSERT_TRUE(store && store->SetString(Account::SAVE_KEY, record)) << error;
}

// The profile stays unset here, so a test that wants one has to name it.
RunOptions Headless(int stage, uint64_t seed) {
    RunOptions options;
    options.mode = RunOptions::Mode::Headless;
    options.stage = stage;
    options.seed = seed;
    return options;
}

// Stage 1 with seed 3 is a match the bot wins, which the exit code confirms before anything else
// is checked. A new folder starts at gold 0, stage 1 and no matches played, so the one win must
// give exactly 100, 2 and 1.
TEST(ProfileRun, AWonHeadlessMatchLeavesItsGoldAndUnlockedStageForTheNextStart) {
    sftest::TempFolder temp;
    RunOptions options = Headless(1, 3);
    options.profile = (temp / "profile").string();
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), kExitWon) << err.str();
    // rfind with position 0 can match only at the very start, so this demands that the profile
    // line is the first thing printed.
    EXPECT_EQ(out.str().rfind("profile " + *options.profile +
                                  ": gold 0, stages unlocked up to 1, matches played 0\n",
                              0),
              0u);
    EXPECT_NE(out.str().find("saved   " + *options.profile +
                             ": gold 100, stages unlocked up to 2, matches played 1\n"),
              std::string::npos)
        << out.str();

    // A second match on the same folder stands in for the next start. It is loaded but not run, so
    // the values below come from the store and not from another win.
    HeadlessMatch::Settings next;
    next.profile = temp / "profile";
    HeadlessMatch again(next);
    std::string error;
    ASSERT_TRUE(again.Load(error)) << error;
    EXPECT_EQ(again.gameManager()->GetGold(), 100);
    EXPECT_EQ(again.gameManager()->GetCurrentMaxDifficultyDataIndex(), 2);
    EXPECT_EQ(again.gameManager()->GetPlayCount(), 1);
    // The clear posted the stage to the local leaderboard.
    sf::Services& services = sf::Services::Of(again.engine());
    // The posted value is the stage that was cleared, 1, and not the stage the win unlocked, 2.
    EXPECT_EQ(services.gameServices().leaderboard().Best(services.settings().leaderboard_stagetable,
                                                         "Player"),
              1);
}

TEST(ProfileRun, WithoutAProfileNothingOfThePlayersIsTouched) {
    sftest::TempFolder home;
    // The value is copied into a string because the pointer from getenv may no longer hold once
    // setenv changes the variable.
    const std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("STILLFIRE_PROFILE", (home / "named").c_str(), 1);
    {
        HeadlessMatch match(1, 1);
        std::string error;
        ASSERT_TRUE(match.Load(error)) << error;
        // Some play, a change of gold and the quit message give the match something to save and an
        // occasion to save it; without them an empty folder would prove little.
        match.engine().RunFor(2.0f);
        match.gameManager()->AddGold(5);
        match.engine().SendApplicationQuit();
    }
    ::setenv("HOME", saved.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("STILLFIRE_PROFILE");
    // Even an empty subfolder or a lone key file would fail this, since all three variables point
    // into this folder.
    EXPECT_TRUE(fs::is_empty(home.path()));
}

TEST(ProfileRun, AProfileThatCannotBeOpenedIsAnError) {
    sftest::TempFolder temp;
    // The temporary stream closes at the end of the statement, so the file is in place before the
    // run. A path that leads through a plain file cannot be created by any user, root included.
    std::ofstream(temp / "file") << "not a folder";
    RunOptions options = Headless(1, 1);
    options.profile = (temp / "file" / "profile").string();
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadless(options, out, err), kExitError);
    const std::string text = err.str();
    EXPECT_EQ(text.rfind("stillfire: profile folder " + *options.profile + ": ", 0), 0u) << text;
    // The error must be one line: a single newline, at the end of the message.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST(ProfileRun, AStoredProfileIsHeldToWhatTheContentHas) {
    using MT = ModelDatabase::ModelType;
    // Owned models are a bit mask: 65 is 64 + 1 and 129 is 128 + 1. A chosen model outside the
    // mask is replaced by an owned one, so a mask of 128 with model 1 chosen gives Tank2, whose
    // value is 128.
    struct Case {
        const char* record;
        MT model;          ///< the model the match is played with
        MT owned;          ///< the owned models then
        int current, max;  ///< the stage numbers then (kLast: the last stage)
        const char* logged;
    };
    // The number of stages is known only once a match has its content, so the table holds this
    // mark, which is no stage number, and the loop puts the count in its place.
    constexpr int kLast = -1;
    const Case cases[] = {
        {R"({"gold":123456789})", MT::Common1, MT::Common1, 1, 1, "no model of the catalogue"},
        {R"({"availableModels":1,"currentModel":0,"currentDifficultyIndex":1,)"
         R"("maxDifficultyIndex":1})",
         MT::Common1, MT::Common1, 1, 1, "the chosen model 0 is no model"},
        {R"({"availableModels":65,"currentModel":-2147483648,"currentDifficultyIndex":1,)"
         R"("maxDifficultyIndex":1})",
         MT::Common1, static_cast<MT>(65), 1, 1, "the chosen model -2147483648"},
        {R"({"availableModels":129,"currentModel":64,"currentDifficultyIndex":1,)"
         R"("maxDifficultyIndex":3})",
         MT::Common1, static_cast<MT>(129), 1, 3, "the chosen model 64 is not owned"},
        {R"({"availableModels":128,"currentModel":1,"currentDifficultyIndex":1,)"
         R"("maxDifficultyIndex":3})",
         MT::Tank2, MT::Tank2, 1, 3, "the chosen model 1 is not owned"},
        {R"({"availableModels":1,"currentModel":1,"currentDifficultyIndex":2147483647,)"
         R"("maxDifficultyIndex":2147483647})",
         MT::Common1, MT::Common1, kLast, kLast, "maxDifficultyIndex 2147483647 is no stage"},
        {R"({"availableModels":1,"currentModel":1,"currentDifficultyIndex":-5,)"
         R"("maxDifficultyIndex":0})",
         MT::Common1, MT::Common1, 1, 1, "currentDifficultyIndex -5 is no stage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        sftest::TempFolder temp;
        StoreProfile(temp / "profile", c.record);
        // The capture has to exist before the match is constructed: the record is read and
        // corrected during construction, and the warnings come then.
        sf::LogCapture log;
        HeadlessMatch::Settings settings;
        settings.profile = temp / "profile";
        HeadlessMatch match(settings);
        const int last = match.gameManager()->GetGameDifficultyDataCount();
        // What the lobby shows and the stage panel starts, before any match changes it.
        EXPECT_EQ(match.gameManager()->GetCurrentModel(), c.model);
        EXPECT_EQ(match.gameManager()->GetAvailableModels(), c.owned);
        EXPECT_EQ(match.gameManager()->GetAccount().GetCurrentDifficultyDataIndex(),
                  c.current == kLast ? last : c.current);
        EXPECT_EQ(match.gameManager()->GetCurrentMaxDifficultyDataIndex(),
                  c.max == kLast ? last : c.max);
        EXPECT_TRUE(log.Contains(c.logged, sf::LogLevel::Warning));
        std::string error;
        ASSERT_TRUE(match.Load(error)) << error;  // the match plays
    }
}

// The win's 100 gold would bring 2147483600 to 2147483700, which is 53 past the largest 32-bit
// signed value, so the sum must stop at 2147483647. The play count starts at that limit and must
// not wrap to a negative number.
TEST(ProfileRun, GoldAndThePlayCountStopAtTheirLimits) {
    sftest::TempFolder temp;
    StoreProfile(temp / "profile",
                 R"({"availableModels":1,"currentModel":1,"gold":2147483600,)"
                 R"("currentDifficultyIndex":1,"maxDifficultyIndex":1,"playCount":2147483647})");
    RunOptions options = Headless(1, 3);
    options.profile = (temp / "profile").string();
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), kExitWon) << err.str();
    EXPECT_NE(out.str().find("saved   " + *options.profile +
                             ": gold 2147483647, stages unlocked up to 2, matches played "
                             "2147483647\n"),
              std::string::npos)
        << out.str();
    // The stored record is checked as well, since the printed line alone would not show what
    // reached the disk.
    const Account::Data stored = apptest::ReadStoredProfile(temp / "profile");
    EXPECT_EQ(stored.gold, 2147483647);
    EXPECT_EQ(stored.playCount, 2147483647);
}

TEST(ProfileRun, AProfileThatCannotBeSavedIsNeverReportedSaved) {
    // Each in a child: a full disk (no byte may be written), and a folder the run may read
    // but not write (as another user). The record of the run before stays.
    struct Case {
        const char* name;
        bool unprivileged;
        std::function<void(const fs::path&)> before;  ///< in the child, before the run
    };
    const Case cases[] = {
        {"full disk", false,
         [](const fs::path&) {
             // Writing past the file size limit raises SIGXFSZ, which ends the process by default.
             // With the signal ignored the write fails with an error instead, and the run can
             // report it.
             std::signal(SIGXFSZ, SIG_IGN);
             // Only the soft limit is zero. The hard limit stays unlimited so that the child can
             // raise the soft one again afterwards.
             const rlimit none{0, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &none);
         }},
        {"read-only folder", true,
         [](const fs::path& folder) {
             // Without the write permission no file can be created or renamed in the folder, while
             // those in it can still be opened. Root is not bound by these bits, which is why this
             // case runs unprivileged.
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sftest::TempFolder temp;
        const fs::path folder = temp / "profile";
        StoreProfile(folder, R"({"availableModels":1,"currentModel":1,"gold":300,)"
                             R"("currentDifficultyIndex":1,"maxDifficultyIndex":2})");
        const fs::path output = temp / "out.txt";
        const int status = storetest::InChild(
            [&] {
                c.before(folder);
                RunOptions options = Headless(1, 3);
                options.profile = folder.string();
                std::ostringstream out, err;
                const int result = RunHeadless(options, out, err);
                // The limit must be lifted before the output file is written, or the full disk
                // case would lose its own text.
                const rlimit any{RLIM_INFINITY, RLIM_INFINITY};
                ::setrlimit(RLIMIT_FSIZE, &any);
                // The text goes through a file because the child's memory is gone once it ends.
                std::ofstream(output) << out.str() << err.str();
                return result;
            },
            c.unprivileged, temp.path());
        const std::string text = storetest::ReadBytes(output);
        EXPECT_EQ(status, kExitNotSaved) << text;
        // The message names the gold the run had reached, 300 + 100, although the record keeps
        // 300.
        EXPECT_NE(text.find("not saved " + folder.string() + ": gold 400"), std::string::npos)
            << text;
        // Three spaces follow the word in a success line, so the "not saved " message, with one,
        // does not match.
        EXPECT_EQ(text.find("saved   "), std::string::npos) << text;
        // Write permission has to come back before the temporary folder can be cleaned up.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(apptest::ReadStoredProfile(folder).gold, 300);
    }
}

TEST(ProfileRun, RunsAtOnceOnOneProfileLoseNothing) {
    // Each round starts on a new profile folder, so the runs also race to make its key. A run
    // that gets the profile in time saves its win (+100 gold); one that does not plays it
    // without saving and says so.
    for (const int runs : {2, 2, 8, 8}) {
        SCOPED_TRACE(std::to_string(runs) + " runs");
        sftest::TempFolder temp;
        const fs::path folder = temp / "profile";
        std::vector<pid_t> children;
        for (int i = 0; i < runs; ++i) {
            const pid_t pid = ::fork();
            // The child leaves through _exit, so it neither runs the destructor that removes the
            // shared temporary folder nor goes on into the remaining tests.
            if (pid == 0) {
                RunOptions options = Headless(1, 3);
                options.profile = folder.string();
                std::ostringstream out, err;
                ::_exit(RunHeadless(options, out, err));
            }
            children.push_back(pid);
        }
        int saved = 0;
        for (const pid_t pid : children) {
            int status = 0;
            // Every child is waited for before the folder is examined, so no run is still writing
            // to it.
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status));
            const int code = WEXITSTATUS(status);
            EXPECT_TRUE(code == kExitWon || code == kExitNotSaved) << "exit " << code;
            saved += code == kExitWon;
        }
        // Which runs get the profile depends on timing, so only the lower bound is fixed; the gold
        // is then compared with the number counted.
        EXPECT_GE(saved, 1);
        // The key on disk opens the record and its backup, and the record holds every win
        // that was reported saved.
        for (const char* file : {"data_1.rec", "data_1.rec.bak"})
            if (fs::exists(folder / file)) {
                EXPECT_GT(fs::file_size(folder / file), 0u) << file;
            }
        // Started after the runs have ended, so it holds only what reading the record logs.
        sf::LogCapture log;
        // If 3 of 8 runs report a save, the record must hold exactly 300; one run overwriting
        // another's win would leave less.
        EXPECT_EQ(apptest::ReadStoredProfile(folder).gold, 100 * saved);
        EXPECT_EQ(log.Count(sf::LogLevel::Warning) + log.Count(sf::LogLevel::Error), 0u)
            << log.entries().front().message;
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().string().find(".bad-"), std::string::npos) << entry.path();
    }
}

}  // namespace
