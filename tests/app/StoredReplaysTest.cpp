// The replays kept in the profile folder: the last match, each stage's fastest clear, and
// stored files that cannot be shown as a ghost, which are logged once and replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/StoredReplays.h"
#include "platform/core/Log.h"
#include "platform/resources/ContentReadLog.h"
#include "platform/resources/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// Builds the smallest replay these tests can store and show as a ghost: one content entry, two
// frames and a track of two points. Stage, outcome and time are the parts the tests vary.
Replay Match(int stage, ReplayOutcome outcome, float raceTime) {
    Replay r;
    r.stage = stage;
    r.seed = 99;
    r.model = 64;
    const char* file = "ModelVariants.json";
    // The real hash of a shipped file, taken from the same data folder the tests hand to
    // StoredReplays. A clear whose content list does not match that folder is refused, as the
    // "other content" case below shows.
    r.content = {{file, *sf::HashContentFile(sf::DataFolder::Default().root(), file)}};
    r.contentHash = ContentDigest(r.content);
    r.frames.resize(2, ReplayFrame{.deltaTime = 1.0f / 60.0f});
    r.outcome = outcome;
    // An unfinished match has no race time, so the argument is dropped for the stored time, though
    // the last track point still uses it.
    r.raceTime = outcome == ReplayOutcome::Unfinished ? 0.0f : raceTime;
    r.track = {{0.0f, 0, 0, 0, 0}, {raceTime, 0, 0, 80, 0}};
    return r;
}

// EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a failed read
// the caller goes on with whatever `r` holds.
Replay Read(const fs::path& file) {
    Replay r;
    std::string error;
    EXPECT_EQ(ReadReplayFile(file, r, error), ReplayError::None) << error;
    return r;
}

TEST(StoredReplays, TheLastMatchAndTheFastestClearOfEachStageAreKept) {
    sftest::TempFolder profile;
    const fs::path data = sf::DataFolder::Default().root();
    StoredReplays stored(profile.path(), data);
    // No clear means a null pointer, so the dereferences of Best further down count on the Keep
    // calls before them.
    EXPECT_EQ(stored.Best(2), nullptr);

    ASSERT_TRUE(stored.Keep(Match(2, ReplayOutcome::Won, 40.0f)));
    ASSERT_TRUE(stored.Keep(Match(2, ReplayOutcome::Won, 45.0f)));  // slower
    // At 20 s this beats the 40 s clear on time alone, so the outcome has to keep it from becoming
    // the best.
    ASSERT_TRUE(stored.Keep(Match(2, ReplayOutcome::Burnt, 20.0f)));
    ASSERT_TRUE(stored.Keep(Match(3, ReplayOutcome::Won, 70.0f)));
    // An unfinished match is still kept as the last one, while stage 2's best stays at 40 s.
    ASSERT_TRUE(stored.Keep(Match(2, ReplayOutcome::Unfinished, 0.0f)));
    EXPECT_EQ(stored.Best(2)->raceTime, 40.0f);
    EXPECT_EQ(Read(stored.LastPath()).outcome, ReplayOutcome::Unfinished);
    ASSERT_TRUE(stored.Keep(Match(2, ReplayOutcome::Won, 38.5f)));  // faster
    EXPECT_EQ(stored.Best(2)->raceTime, 38.5f);

    // Another run finds them in the folder, and the writes left nothing half done beside them.
    StoredReplays later(profile.path(), data);
    // `later` was given no match through Keep, so what it returns comes from the files `stored`
    // wrote.
    EXPECT_EQ(later.Best(2)->raceTime, 38.5f);
    // A ghost holds its track, not the frames of the match.
    EXPECT_EQ(later.Best(2)->track.size(), 2u);
    EXPECT_TRUE(later.Best(2)->frames.empty());
    EXPECT_TRUE(stored.Best(2)->frames.empty());
    EXPECT_EQ(later.Best(3)->raceTime, 70.0f);
    EXPECT_EQ(later.Best(1), nullptr);
    // There is one last replay for all stages: the 38.5 s win has taken the place of the
    // unfinished match.
    EXPECT_EQ(Read(later.LastPath()).raceTime, 38.5f);
    EXPECT_EQ(later.BestPath(2), profile / "replays" / "best-stage-2.sfr");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(profile / "replays"))
        files.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    // The exact list also shows that the burnt and unfinished matches made no best file.
    EXPECT_EQ(files,
              (std::vector<std::string>{"best-stage-2.sfr", "best-stage-3.sfr", "last.sfr"}));
}

TEST(StoredReplays, AStoredClearThatCannotBeShownIsLoggedOnceAndReplacedByTheNextClear) {
    const fs::path data = sf::DataFolder::Default().root();
    struct Case {
        std::string name;
        std::function<std::string()> bytes;
        std::string says;
    };
    // The change is captured by value, so the returned function can run after this call is over.
    // It is applied before encoding, which leaves a well-formed file where just the meaning is
    // wrong.
    const auto encoded = [](std::function<void(Replay&)> change) {
        return [change] {
            Replay r = Match(4, ReplayOutcome::Won, 30.0f);
            change(r);
            return EncodeReplay(r);
        };
    };
    const std::vector<Case> cases = {
        {"not a replay", [] { return std::string("{\"gold\": 9999}"); }, "not a replay file"},
        {"cut short", [&] { return encoded([](Replay&) {})().substr(0, 40); }, "damaged replay"},
        {"other version",
         [&] {
             // One byte is patched and the rest stays as encoded. The expected message names the
             // version, so the version has to be judged before the file is called damaged.
             std::string b = encoded([](Replay&) {})();
             b[4] = 1;
             return b;
         },
         "version 1"},
        {"other content", encoded([](Replay& r) {
             // The digest is worked out again so that list and digest agree, leaving the file's
             // hash as the difference to report.
             r.content = {{"ModelVariants.json", 12345}};
             r.contentHash = ContentDigest(r.content);
         }),
         "recorded with other content: ModelVariants.json differs"},
        {"another stage's", encoded([](Replay& r) { r.stage = 5; }), "not a clear of stage 4"},
        {"a loss", encoded([](Replay& r) { r.outcome = ReplayOutcome::OutOfTime; }),
         "not a clear of stage 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sftest::TempFolder profile;
        StoredReplays stored(profile.path(), data);
        // The store has kept nothing yet and an ofstream makes no folders, so the folder must be
        // there before the bytes are written.
        fs::create_directories(profile / "replays");
        const std::string bytes = c.bytes();
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before Best reads them.
        std::ofstream(stored.BestPath(4), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        sf::LogCapture log;
        EXPECT_EQ(stored.Best(4), nullptr);
        // Asked again on purpose: the answer stays null, but the log must still hold a single
        // entry.
        EXPECT_EQ(stored.Best(4), nullptr);
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_NE(log.entries()[0].message.find(stored.BestPath(4).string()), std::string::npos)
            << log.entries()[0].message;
        EXPECT_NE(log.entries()[0].message.find(c.says), std::string::npos)
            << log.entries()[0].message;
        EXPECT_EQ(log.entries()[0].message.find('\n'), std::string::npos);

        // Even a slow clear is better than one that cannot be shown.
        ASSERT_TRUE(stored.Keep(Match(4, ReplayOutcome::Won, 300.0f)));
        // 300 s wins because the refused file counts as no clear, even where its own time was 30
        // s.
        EXPECT_EQ(stored.Best(4)->raceTime, 300.0f);
        EXPECT_EQ(Read(stored.BestPath(4)).raceTime, 300.0f);
    }
}

TEST(StoredReplays, AFolderThatCannotBeWrittenCostsTheReplayNotTheGame) {
    sftest::TempFolder temp;
    // With a plain file at the profile's path, no folder can be made below it, so the write has to
    // fail whatever the user's rights.
    std::ofstream(temp / "profile") << "a file where the folder should be";
    StoredReplays stored(temp / "profile", sf::DataFolder::Default().root());
    sf::LogCapture log;
    EXPECT_FALSE(stored.Keep(Match(1, ReplayOutcome::Won, 50.0f)));
    EXPECT_TRUE(log.Contains("[Replays]", sf::LogLevel::Error));
    // The failed Keep must not leave the match in memory as a best that the folder does not hold.
    EXPECT_EQ(stored.Best(1), nullptr);
}

}  // namespace
