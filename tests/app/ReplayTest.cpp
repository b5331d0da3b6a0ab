/*
 * Checks that a match recorded as its inputs plays again to the same result and state hash, and
 * that a damaged, forged or mismatched recording is refused with a message saying why. The format
 * tests build a Replay by hand and pass it through EncodeReplay and DecodeReplay, breaking one
 * rule at a time. The playback tests record a HeadlessMatch and feed the recording to a second
 * one. The command tests go through RunHeadless and look at the exit status and the printed text.
 * They write to temporary folders, and the content folder they read from is a process-wide default
 * that a test may swap for a while.
 */
#include <atomic>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Commands.h"
#include "app/GameManager.h"
#include "app/HeadlessMatch.h"
#include "app/RunOptions.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayRecorder.h"
#include "platform/core/Hash.h"
#include "platform/resources/DataFolder.h"

namespace {

// ---- The file format --------------------------------------------------------------------------

Replay SmallReplay() {
    // This replay satisfies the decoder as it stands, so a test that breaks one field knows which
    // rule refuses it. A field added to the format needs a value here that passes too, or the
    // refusal cases below would fail for the wrong reason.
    Replay r;
    r.stage = 3;
    r.seed = 0x1234'5678'9abc'def0ull;
    r.model = 64;  // Tank1
    r.content = {{"Model/Tank1.json", 11}, {"Scenes/Course1.json", 22}};
    // The digest has to be taken after the list is filled. A test that edits the list and leaves
    // this alone gets the "content list" refusal instead of the one it is after.
    r.contentHash = ContentDigest(r.content);
    ReplayFrame f;
    f.deltaTime = 1 / 60.0f;
    f.screenWidth = 540;
    f.screenHeight = 960;
    // These are frames 1 to 5, the two pushed further down are frames 6 and 7. The refusal
    // messages count from 1, so frames[2] is reported as "frame 3".
    r.frames.assign(5, f);                    // frames that repeat the one before
    f.axes[ReplayFrame::Horizontal] = -0.0f;  // a different input from 0 to the game
    f.axes[ReplayFrame::Vertical] = 0.37f;
    f.buttons = ReplayFrame::AttackHeld | ReplayFrame::AttackDown;
    f.pointerCount = 2;  // a finger lands on the joystick and drags
    // Pointers lie in one flat list, and each frame's pointerCount says how many of them it takes
    // in order. Frame 6 takes entries 0 and 1 and frame 7 takes entry 2, so the counts must add up
    // to the length of the list.
    r.pointers.push_back({0, 1, 120.5f, 700.0f});
    r.pointers.push_back({1, 1, 121.0f, 650.25f});
    r.frames.push_back(f);
    f.deltaTime = 0.041f;
    f.buttons = ReplayFrame::AttackUp | ReplayFrame::SkillHeld;
    f.screenWidth = 960;  // the phone turned
    f.screenHeight = 540;
    f.pointerCount = 1;
    r.pointers.push_back({3, 1, 121.0f, 650.25f});
    r.frames.push_back(f);
    r.outcome = ReplayOutcome::Burnt;
    // A value no float can hold exactly, so a format that narrowed the clock to 32 bits would fail
    // the bit comparison.
    r.entryTime = 3.4833333333333334;  // where the clock stood when the course came in
    r.entryUnscaledTime = 3.5;
    r.entryFrame = 210;
    r.raceTime = 0.0583f;
    // Pose times rise and the last one equals raceTime, because a pose later than the race is
    // refused. Headings stay within a half turn either way: -179.5 followed by 180 is a small turn
    // across the seam, not a jump. The y of the second pose is a negative zero, which the round
    // trip must keep.
    r.track = {{0.0f, 2.5f, 0.0f, -9.75f, 0.0f},
               {0.0417f, 2.5f, -0.0f, -9.6f, -179.5f},
               {0.0583f, 2.51f, 0.0f, -9.5f, 180.0f}};
    r.stateHash = 0xfeed'beef'0000'0001ull;
    return r;
}

/// The bytes with their checksum replaced by a correct one: damage the checksum cannot see.
std::string Resigned(std::string bytes) {
    // The last 8 bytes are the checksum, so the input must hold at least that many. Given a good
    // file with "x" added, this drops the "x" and 7 checksum bytes. One old checksum byte stays
    // behind the last field, and that is the stray byte the decoder has to notice.
    bytes.resize(bytes.size() - 8);
    // The sum covers everything before it and is stored lowest byte first, the same layout
    // EncodeReplay writes.
    const uint64_t sum = sf::HashBytes(bytes);
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<char>((sum >> (8 * i)) & 0xff));
    return bytes;
}

// Compares field by field, so a failure names the field that was lost. Where a negative zero or a
// last bit matters, the raw bits are compared, since == holds 0.0 and -0.0 to be equal.
TEST(ReplayFile, AReplayReadsBackBitForBitAndRepeatedFramesCostAByte) {
    const Replay in = SmallReplay();
    const std::string bytes = EncodeReplay(in);
    Replay out;
    std::string error;
    ASSERT_EQ(DecodeReplay(bytes, out, error), ReplayError::None) << error;
    EXPECT_EQ(out.stage, in.stage);
    EXPECT_EQ(out.seed, in.seed);
    EXPECT_EQ(out.model, in.model);
    EXPECT_EQ(out.content, in.content);
    EXPECT_EQ(out.outcome, in.outcome);
    EXPECT_EQ(out.stateHash, in.stateHash);
    EXPECT_EQ(std::bit_cast<uint64_t>(out.entryTime), std::bit_cast<uint64_t>(in.entryTime));
    EXPECT_EQ(out.entryUnscaledTime, in.entryUnscaledTime);
    EXPECT_EQ(out.entryFrame, in.entryFrame);
    EXPECT_EQ(out.raceTime, in.raceTime);
    EXPECT_EQ(out.track, in.track);
    // The track comparison above would pass if the sign were dropped, so the sign is checked by
    // itself.
    EXPECT_TRUE(std::signbit(out.track[1].y));
    ASSERT_EQ(out.frames.size(), in.frames.size());
    for (size_t i = 0; i < in.frames.size(); ++i)
        for (int a = 0; a < ReplayFrame::kAxisCount; ++a)
            EXPECT_EQ(std::bit_cast<uint32_t>(out.frames[i].axes[a]),
                      std::bit_cast<uint32_t>(in.frames[i].axes[a]));
    EXPECT_TRUE(out.frames == in.frames);
    EXPECT_EQ(out.pointers, in.pointers);

    Replay longer = in;
    // Frames equal to the one before them cost one byte each, so 1000 more must add exactly 1000
    // bytes. This longer replay is only measured, not decoded.
    longer.frames.insert(longer.frames.end(), 1000, longer.frames.back());
    EXPECT_EQ(EncodeReplay(longer).size(), bytes.size() + 1000);
}

// Each case breaks one thing and names both the error kind and a piece of the message. The message
// matters because most cases share ReplayError::Damaged, and only the text shows that the intended
// check fired.
TEST(ReplayFile, AnythingButAWholeIntactFileOfThisVersionIsRefused) {
    const std::string good = EncodeReplay(SmallReplay());
    // Takes the replay by value, changes the copy and encodes it. The encoder writes bad values
    // without complaint and signs them correctly, so these cases get past the checksum and reach
    // the check on the value itself.
    auto with = [](Replay r, auto change) {
        change(r);
        return EncodeReplay(r);
    };
    std::string otherVersion = good;
    // Byte 4 holds the version. The checksum no longer matches either, yet the expected error is
    // OtherVersion: the version has to be looked at before the checksum, or a file of another
    // version would be called damaged.
    otherVersion[4] = 1;
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;

    struct Case {
        std::string name;
        std::string bytes;
        ReplayError expected;
        std::string says;
    };
    std::vector<Case> cases = {
        {"empty", "", ReplayError::NotAReplay, "not a replay"},
        {"other file", "{\"type\": \"GameDifficultyData\"}", ReplayError::NotAReplay,
         "not a replay"},
        {"other version", otherVersion, ReplayError::OtherVersion, "version 1"},
        {"one bit changed", flipped, ReplayError::Damaged, "checksum"},
        {"bytes added", good + "x", ReplayError::Damaged, "checksum"},
        {"bytes added and signed", Resigned(good + "x"), ReplayError::Damaged, "after"},
        {"axis out of range", with(SmallReplay(), [](Replay& r) { r.frames[2].axes[0] = 2.0f; }),
         ReplayError::Damaged, "frame 3"},
        {"frame time not a number",
         with(SmallReplay(), [](Replay& r) { r.frames[0].deltaTime = std::nanf(""); }),
         ReplayError::Damaged, "frame 1"},
        {"path leaving the content folder",
         with(SmallReplay(),
              [](Replay& r) {
                  r.content[0].path = "../../etc/passwd";
                  // The digest is made right again so that the path itself is what gets refused,
                  // not a list that disagrees with its hash.
                  r.contentHash = ContentDigest(r.content);
              }),
         ReplayError::Damaged, "content path"},
        {"content list against its hash",
         with(SmallReplay(), [](Replay& r) { r.content[1].hash = 23; }), ReplayError::Damaged,
         "content list"},
        {"two models", with(SmallReplay(), [](Replay& r) { r.model = 3; }), ReplayError::Damaged,
         "model"},
        {"pointer of no kind", with(SmallReplay(), [](Replay& r) { r.pointers[1].phase = 9; }),
         ReplayError::Damaged, "frame 6: pointer"},
        {"pointer off every screen",
         with(SmallReplay(), [](Replay& r) { r.pointers[2].x = INFINITY; }), ReplayError::Damaged,
         "frame 7: pointer"},
        {"stage 0", with(SmallReplay(), [](Replay& r) { r.stage = 0; }), ReplayError::Damaged,
         "stage"},
        {"clock before the start",
         with(SmallReplay(), [](Replay& r) { r.entryUnscaledTime = -1.0; }), ReplayError::Damaged,
         "clock at the start"},
        {"race time of an unfinished match",
         with(SmallReplay(), [](Replay& r) { r.outcome = ReplayOutcome::Unfinished; }),
         ReplayError::Damaged, "race time of an unfinished match"},
        {"race time not a number",
         with(SmallReplay(), [](Replay& r) { r.raceTime = std::nanf(""); }), ReplayError::Damaged,
         "result"},
        {"poses out of order",
         with(SmallReplay(), [](Replay& r) { std::swap(r.track[0], r.track[1]); }),
         ReplayError::Damaged, "track pose 2"},
        {"pose after the race", with(SmallReplay(), [](Replay& r) { r.track[2].time = 1.0f; }),
         ReplayError::Damaged, "track pose 3"},
        {"heading past a half turn",
         with(SmallReplay(), [](Replay& r) { r.track[1].heading = 270.0f; }), ReplayError::Damaged,
         "track pose 2"},
        // Bounds: no match reads no content, and none is longer than the longest stage allows.
        {"no content files",
         with(SmallReplay(),
              [](Replay& r) {
                  // An empty list with a correct digest, which leaves the missing content as the
                  // only thing wrong.
                  r.content.clear();
                  r.contentHash = ContentDigest(r.content);
              }),
         ReplayError::Damaged, "no content files"},
        {"frames of 0 s beyond a short run",
         with(SmallReplay(),
              [](Replay& r) {
                  // The 17 still frames go in after frame 2 and become frames 3 to 19. Sixteen in
                  // a row are allowed, so the count is first exceeded at frame 19, the number the
                  // message must give. A change to kMaxStillFrames changes both numbers in that
                  // text.
                  r.frames.insert(r.frames.begin() + 2, ReplayLimits::kMaxStillFrames + 1,
                                  ReplayFrame{});
              }),
         ReplayError::Damaged, "frame 19: more than 16 frames of 0 s in a row"},
        {"longer than any match",
         with(SmallReplay(),
              [](Replay& r) { r.frames.resize(3700, ReplayFrame{.deltaTime = 1.0f}); }),
         ReplayError::Damaged, "frame 3637: longer than a match can be"},
        {"more poses than frames make",
         with(SmallReplay(), [](Replay& r) { r.track.resize(2 * r.frames.size() + 2); }),
         ReplayError::Damaged, "track length"},
    };
    // One byte is too little to recognise as a replay, while six are enough to be taken for one
    // that was cut short, hence the change of error at 6. The longest cut lacks only the last byte
    // of the checksum.
    for (size_t cut : {size_t{1}, size_t{6}, size_t{13}, good.size() / 2, good.size() - 1})
        cases.push_back({"cut to " + std::to_string(cut), good.substr(0, cut),
                         cut < 6 ? ReplayError::NotAReplay : ReplayError::Damaged, ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay out;
        std::string error;
        EXPECT_EQ(DecodeReplay(c.bytes, out, error), c.expected);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // A ghost keeps the track and leaves the frames.
    Replay track;
    // Decoding with ReplayParts::Track still checks a whole file, but hands back only the poses,
    // so a ghost doesn't hold thousands of frames in memory.
    std::string error;
    ASSERT_EQ(DecodeReplay(good, track, error, ReplayParts::Track), ReplayError::None) << error;
    EXPECT_TRUE(track.frames.empty() && track.pointers.empty());
    EXPECT_EQ(track.track, SmallReplay().track);
}

// ---- Recording and playing back ---------------------------------------------------------------

struct Played {
    // One string compared as a whole, so a phase that is missing, extra or out of order shows up
    // as a difference. After a failed load it holds the error instead.
    std::string phases;  ///< every phase report, time bits included
    MatchResult result;
    uint64_t engineFrames = 0;       ///< every frame of the run, the way into the match included
    std::shared_ptr<Replay> replay;  ///< the recording, when recorded
};

// Writes the time as its raw 64 bits. Printed as a decimal it would be rounded, and two runs that
// drifted apart by the last bit would look the same.
std::string Describe(const MatchPhase& p) {
    std::ostringstream s;
    s << static_cast<int>(p.kind) << " " << p.round << " " << std::bit_cast<uint64_t>(p.time) << " "
      << p.survivors << " " << p.burnt << "\n";
    return s.str();
}

// Loads, runs and collects one match. When loading fails, the replay stays null and the result
// keeps its defaults, so callers check the replay pointer before they use it.
Played Play(HeadlessMatch::Settings settings) {
    Played out;
    HeadlessMatch match(settings);
    std::string error;
    if (!match.Load(error)) {
        out.phases = "load failed: " + error;
        return out;
    }
    out.result = match.Run([&](const MatchPhase& p) { out.phases += Describe(p); });
    out.engineFrames = match.engine().frameCount();
    // There is a recorder only when the settings asked for one, so a run that merely plays a
    // replay leaves the pointer null. Finish comes after Run because the outcome and the final
    // state hash exist only then.
    if (match.recorder())
        out.replay = std::make_shared<Replay>(match.recorder()->Finish());
    return out;
}

// No model is set, so the match is run with the default one, which the content test below expects
// to be Common1.
Played Record(int stage, uint64_t seed) {
    HeadlessMatch::Settings s;
    s.stage = stage;
    s.seed = seed;
    s.record = true;
    return Play(s);
}

/// The replay after a trip through its bytes, as a file would give it back.
std::shared_ptr<Replay> ThroughBytes(const Replay& replay) {
    // Playing back the decoded copy rather than the recorder's own object means that anything the
    // format loses shows up as a different match.
    auto out = std::make_shared<Replay>();
    std::string error;
    EXPECT_EQ(DecodeReplay(EncodeReplay(replay), *out, error), ReplayError::None) << error;
    return out;
}

// Asks the game manager of a match that is never loaded or run, so the stages come from the
// content folder in use and the tests follow when stages are added.
int StageCount() {
    HeadlessMatch probe(1, 1);
    return probe.gameManager()->GetGameDifficultyDataCount();
}

TEST(ReplayHeadless, ShippedStagesReplayToTheSameResultAndStateHash) {
    // The first, a middle and the last stage with two seeds each, every match in a world of its
    // own, on threads. The release build records and replays every stage in CI
    // (tools/replay_all_stages.sh).
    struct Job {
        // Each job is filled in by a single worker and read by the main thread only after the
        // join, so its fields need no lock.
        int stage;
        uint64_t seed;
        Played recorded, replayed;
    };
    std::vector<Job> jobs;
    const int count = StageCount();
    // With 30 stages this picks 1, 15 and 30. The second seed depends on the stage: stage 1 gets 4
    // and stage 15 gets 46. It can't equal the first seed, because stage * 3 + 1 is never 2.
    for (int stage : {1, (count + 1) / 2, count})
        for (uint64_t seed : {uint64_t{2}, static_cast<uint64_t>(stage * 3 + 1)})
            jobs.push_back({stage, seed, {}, {}});
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The counter hands each index to one thread. Every worker also draws one index past the
        // end before it stops, so with 6 jobs and 4 workers the counter ends at 10. The vector
        // must not grow while workers run, since they hold references into it.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            Job& job = jobs[i];
            job.recorded = Record(job.stage, job.seed);
            // A match that failed to load has no recording to play. The job is left as it is, and
            // the ASSERT in the main thread reports the load error.
            if (job.recorded.replay)
                job.replayed =
                    Play(HeadlessMatch::Settings::Replaying(ThroughBytes(*job.recorded.replay)));
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back(work);
    for (std::thread& t : workers)
        t.join();

    for (const Job& job : jobs) {
        SCOPED_TRACE("stage " + std::to_string(job.stage) + " seed " + std::to_string(job.seed));
        ASSERT_TRUE(job.recorded.replay) << job.recorded.phases;
        const Replay& replay = *job.recorded.replay;
        EXPECT_TRUE(job.recorded.result.finished);
        EXPECT_NE(replay.outcome, ReplayOutcome::Unfinished);
        // From the frame after the one the course came in.
        EXPECT_EQ(replay.entryFrame + replay.frames.size(), job.recorded.engineFrames);
        EXPECT_EQ(replay.stateHash, job.recorded.result.stateHash);
        EXPECT_EQ(replay.stage, job.stage);
        EXPECT_EQ(replay.seed, job.seed);

        // The phases come before the hash because they are easier to read: the first line that
        // differs shows about where the two runs parted.
        EXPECT_EQ(job.replayed.phases, job.recorded.phases);
        EXPECT_EQ(job.replayed.result.won, job.recorded.result.won);
        EXPECT_EQ(job.replayed.result.frames, job.recorded.result.frames);
        EXPECT_EQ(job.replayed.engineFrames, job.recorded.engineFrames);
        EXPECT_EQ(sf::HashText(job.replayed.result.stateHash),
                  sf::HashText(job.recorded.result.stateHash));
    }
    // Different matches end in different states.
    EXPECT_NE(jobs.front().recorded.result.stateHash, jobs.back().recorded.result.stateHash);
}

// Looks for one file of each sort the match reads: the stage data, the worn model, the physics
// layers and the animations. A loader that bypassed the recording of content would leave its file
// out, and a later edit to that file would go unnoticed.
TEST(ReplayHeadless, TheRecordingNamesTheContentTheMatchReadAndTheModelWorn) {
    const Played recorded = Record(2, 5);
    ASSERT_TRUE(recorded.replay);
    const Replay& replay = *recorded.replay;
    EXPECT_EQ(replay.model, static_cast<int32_t>(ModelDatabase::ModelType::Common1));
    EXPECT_EQ(replay.contentHash, ContentDigest(replay.content));
    const auto has = [&](std::string_view path) {
        for (const sf::ContentFileHash& f : replay.content)
            if (f.path == path)
                return true;
        return false;
    };
    EXPECT_TRUE(has("GameDifficultyDatas/Stage2.json"));
    EXPECT_TRUE(has("Model/Common1.json"));
    EXPECT_TRUE(has("Physics/Layers.json"));
    EXPECT_TRUE(has("Animations/Runner.json"));
    std::string error;
    EXPECT_TRUE(CheckReplayContent(replay, sf::DataFolder::Default().root(), error)) << error;

    // Another model worn goes into the file and onto the runner again.
    HeadlessMatch::Settings tank;
    tank.stage = 1;
    tank.seed = 5;
    tank.model = static_cast<int32_t>(ModelDatabase::ModelType::Tank2);
    tank.record = true;
    const Played tanked = Play(tank);
    ASSERT_TRUE(tanked.replay);
    EXPECT_EQ(tanked.replay->model, tank.model);
    HeadlessMatch again(HeadlessMatch::Settings::Replaying(tanked.replay));
    ASSERT_TRUE(again.Load(error)) << error;
    // Asked after Load and before Run: the model must already be on the runner when the match
    // starts, as the replay settings name no model except through the recording.
    EXPECT_EQ(again.gameManager()->GetCurrentModel(), ModelDatabase::ModelType::Tank2);
    EXPECT_EQ(again.Run().stateHash, tanked.replay->stateHash);
}

TEST(ReplayHeadless, OneChangedInputEndsInAnotherState) {
    const Played recorded = Record(1, 6);
    ASSERT_TRUE(recorded.replay);
    // A copy, so the recorded match stays intact for the comparison at the end.
    auto changed = std::make_shared<Replay>(*recorded.replay);
    // One frame in the middle of the race, steering hard the other way for a sixtieth of a
    // second.
    ReplayFrame& frame = changed->frames[changed->frames.size() / 2];
    // Full right becomes full left and anything else becomes full right, so the new value differs
    // from the old one in every case and stays within the range the decoder accepts.
    frame.axes[ReplayFrame::Horizontal] =
        frame.axes[ReplayFrame::Horizontal] == 1.0f ? -1.0f : 1.0f;
    // The edited replay still carries the old state hash and decodes without error. Only playing
    // it can show that input and result no longer belong together.
    const Played replayed = Play(HeadlessMatch::Settings::Replaying(ThroughBytes(*changed)));
    EXPECT_NE(replayed.result.stateHash, recorded.result.stateHash);
}

// ---- The command line -------------------------------------------------------------------------

/// A folder of its own under the temporary folder, removed afterwards.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // The process id keeps test programs running side by side apart, and the counter keeps
        // folders of one process apart. One test below holds two of these at once.
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("stillfire-replay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        // The error code form is used because an exception leaving a destructor would end the
        // whole test program. A folder that can't be removed is simply left behind.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// What a shell would see of one run: the exit status and the two output streams, kept apart so a
// test can require that one of them is empty.
struct Ran {
    int status = 0;
    std::string out, err;
};

// Runs the command in this process with string streams in place of the terminal. The mode is set
// here, so callers fill in only the options they care about.
Ran Headless(RunOptions options) {
    options.mode = RunOptions::Mode::Headless;
    std::ostringstream out, err;
    Ran r;
    r.status = RunHeadless(options, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

Ran RecordRun(int stage, uint64_t seed, const std::filesystem::path& file) {
    RunOptions o;
    o.stage = stage;
    o.seed = seed;
    o.recordPath = file.string();
    return Headless(o);
}

// Only the path is given. The stage and seed come from the replay, and naming them beside it is
// refused by the option parser.
Ran ReplayRun(const std::filesystem::path& file) {
    RunOptions o;
    o.replayPath = file.string();
    return Headless(o);
}

// Gives an empty string for a file that is empty or can't be opened, without reporting which.
// Callers notice through the comparison or search they do next.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// when this returns. The forked child below depends on that, as it leaves through _exit. A file
// already there is overwritten.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Points the runs at another content folder while alive.
class ContentFolderSwap {
public:
    // The old default is saved before the new one is set, and the destructor puts it back. The
    // default is shared by the whole process, so no other match may be loading on another thread
    // meanwhile.
    explicit ContentFolderSwap(const std::filesystem::path& root)
        : previous_(sf::DataFolder::Default()) {
        sf::DataFolder::SetDefault(sf::DataFolder(root));
    }
    ~ContentFolderSwap() { sf::DataFolder::SetDefault(previous_); }

private:
    sf::DataFolder previous_;
};

TEST(ReplayCommand, AReplayPrintsWhatTheRecordedRunPrinted) {
    TempFolder dir;
    const auto file = dir.path / "stage3.sfr";
    const Ran recorded = RecordRun(3, 8, file);
    // Either result will do, since the replay is compared with whatever the recorded run did. An
    // error status would leave nothing to compare.
    ASSERT_TRUE(recorded.status == kExitWon || recorded.status == kExitLost) << recorded.err;
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_NE(recorded.out.find("] hash    "), std::string::npos) << recorded.out;

    const Ran replayed = ReplayRun(file);
    EXPECT_EQ(replayed.status, recorded.status) << replayed.err;
    // The whole output is compared, not just the hash line, so the replay may print neither more
    // nor less than the recorded run.
    EXPECT_EQ(replayed.out, recorded.out);
    EXPECT_EQ(replayed.err, "");
}

TEST(ReplayCommand, DamagedOrForeignReplaysAreRefusedWithExitThreeAndNeverPlayed) {
    TempFolder dir;
    const auto file = dir.path / "good.sfr";
    // Accepts a lost match as well as a won one. Only a sound file is needed here, unlike the
    // forgery test, which needs a win.
    ASSERT_LE(RecordRun(1, 4, file).status, kExitLost);
    const std::string good = ReadBytes(file);
    Replay replay;
    std::string error;
    ASSERT_EQ(DecodeReplay(good, replay, error), ReplayError::None) << error;

    // One input changed in a file that is otherwise sound: it plays, to another state, and says so.
    Replay changed = replay;
    // Steers hard left for two frames in the middle. Encoding gives the file a fresh checksum,
    // while the state hash inside still belongs to the original inputs, so the mismatch shows only
    // once the match has been played.
    changed.frames[changed.frames.size() / 2].axes[ReplayFrame::Horizontal] = -1.0f;
    changed.frames[changed.frames.size() / 2 + 1].axes[ReplayFrame::Horizontal] = -1.0f;
    std::string otherVersion = good;
    otherVersion[4] = 7;

    struct Case {
        std::string name;
        std::string bytes;
        std::string says;
        bool played;  ///< phase lines before the refusal (a replay that diverged)
    };
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() - 100), "damaged replay", false},
        {"altered",
         [&] {
             std::string b = good;
             b[b.size() - 200] ^= 0x01;
             return b;
         }(),
         "checksum", false},
        {"other version", otherVersion, "version 7", false},
        {"not a replay", "stage 1, seed 4, please", "not a replay", false},
        {"one input changed", EncodeReplay(changed), "the replay ended in state", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bad = dir.path / "bad.sfr";
        WriteBytes(bad, c.bytes);
        const Ran r = ReplayRun(bad);
        EXPECT_EQ(r.status, kExitError);
        EXPECT_NE(r.err.find(bad.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // A file refused while reading must print no phase lines at all. The diverging replay does
        // print them, because its fault is found at the end.
        EXPECT_EQ(r.out.empty(), !c.played) << r.out;
    }
    EXPECT_EQ(ReplayRun(dir.path / "missing.sfr").status, kExitError);

    // The same file on content that changed since: a model file edited, a course gone.
    TempFolder content;
    // The edits below are made to a copy, so the content the other tests read stays as it is.
    std::filesystem::copy(sf::DataFolder::Default().root(), content.path,
                          std::filesystem::copy_options::recursive);
    {
        // A line break at the end leaves the JSON meaning the same. It is refused all the same,
        // because content is compared by the hash of its bytes and not by what they say.
        std::ofstream(content.path / "Model" / "Common1.json", std::ios::app) << "\n";
        const ContentFolderSwap swap(content.path);
        const Ran r = ReplayRun(file);
        EXPECT_EQ(r.status, kExitError);
        EXPECT_NE(r.err.find("recorded with other content: Model/Common1.json differs"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
    }
    {
        // The swap of the block above has ended, so the default is the shipped folder again and
        // gives back the unedited model file. Without this, the edited model would still differ
        // and could be reported in place of the missing course.
        std::filesystem::copy_file(sf::DataFolder::Default().root() / "Model" / "Common1.json",
                                   content.path / "Model" / "Common1.json",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(content.path / "Scenes" / "Course1.json");
        const ContentFolderSwap swap(content.path);
        const Ran r = ReplayRun(file);
        EXPECT_EQ(r.status, kExitError);
        EXPECT_NE(r.err.find("Scenes/Course1.json is missing"), std::string::npos) << r.err;
    }
}

/// The replay's bytes with its frames replaced by `frames` (encoded, `count` of them) and the
/// checksum made right: a forgery the checksum cannot tell.
std::string WithFrames(const Replay& replay, uint32_t count, std::string_view frames) {
    // With no frames and no pointers the encoded file has nothing between the frame count and the
    // outcome, so the place of the count can be worked out from the end.
    Replay none = replay;
    none.frames.clear();
    none.pointers.clear();
    const std::string bytes = EncodeReplay(none);
    // After the frame count: the outcome, race time, poses, state hash and checksum.
    const size_t tail = 1 + 4 + 4 + 20 * none.track.size() + 8 + 8;
    // A pose is 20 bytes and the other trailing fields are 25. With 3 poses the tail is 85 bytes
    // and the 4-byte count starts 89 bytes before the end. A field added after the frames must be
    // added to the tail sum, or the new count lands on top of other data.
    const size_t at = bytes.size() - tail - 4;
    std::string out = bytes.substr(0, at);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((count >> (8 * i)) & 0xff));
    out.append(frames);
    // What follows the old count is copied unchanged, including a checksum that is now wrong.
    // Resigned replaces it.
    out.append(bytes.substr(at + 4));
    return Resigned(out);
}

TEST(ReplayCommand, ForgedReplaysAreRefusedBeforeOrAfterTheyPlay) {
    TempFolder dir;
    const auto file = dir.path / "stage1.sfr";
    // The match has to be won, because one case below turns the outcome into a loss and expects
    // the message to name both.
    ASSERT_EQ(RecordRun(1, 3, file).status, kExitWon);
    Replay good;
    std::string error;
    ASSERT_EQ(ReadReplayFile(file, good, error), ReplayError::None) << error;
    // One frame of 1 ms, then frames that repeat it: a byte each.
    std::string millisecond(1, '\x01');
    const float ms = 0.001f;
    // The flag byte and the 4 bytes of the float make up the first frame. In the case of 200,000
    // frames, 199,999 zero bytes repeat it, so 200,004 bytes stand for 200.0 s of play.
    millisecond.append(reinterpret_cast<const char*>(&ms), 4);

    struct Case {
        std::string name;
        // A function and not a string, so the 63 MB of the first case are built when its turn
        // comes and released afterwards, instead of being held through the whole test.
        std::function<std::string()> bytes;
        std::string says;
        bool played;  ///< phase lines before the refusal
    };
    const std::vector<Case> cases = {
        {"63 million frames of 0 s",
         [&] { return WithFrames(good, 63'000'000, std::string(63'000'000, '\0')); },
         "damaged replay (frame count 63000000)", false},
        {"far longer than its stage",
         [&] { return WithFrames(good, 200'000, millisecond + std::string(199'999, '\0')); },
         "damaged replay (200000 frames, 200.0 s: longer than a match of stage 1 can be)", false},
        {"a stage the content does not have",
         [&] {
             Replay r = good;
             // The replay is well formed and decodes. That the stage doesn't exist can be told
             // only by asking the content, before any phase is printed.
             r.stage = 999;
             return EncodeReplay(r);
         },
         "recorded in stage 999, which the content does not have", false},
        {"a win said to be a loss",
         [&] {
             Replay r = good;
             // Outcome and state hash are checked separately. The inputs are untouched and the
             // state matches, so only the comparison of outcomes can catch this.
             r.outcome = ReplayOutcome::Burnt;
             return EncodeReplay(r);
         },
         "the replay ended won, the recording says lost burnt", true},
        {"escapes in a content path",
         [&] {
             Replay r = good;
             // The path holds control bytes and bytes that are not valid UTF-8. It is printed in
             // the error message, where a raw escape byte would be obeyed by the terminal, so each
             // such byte must come out as text like \x1b.
             r.content[0].path = "Model/\x1b]0;owned\x07\x1b[2J\xff\xfe.json";
             r.contentHash = ContentDigest(r.content);
             return EncodeReplay(r);
         },
         "Model/\\x1b]0;owned\\x07\\x1b[2J\\xff\\xfe.json is missing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bad = dir.path / "forged.sfr";
        WriteBytes(bad, c.bytes());
        const Ran r = ReplayRun(bad);
        EXPECT_EQ(r.status, kExitError);
        // One line, naming the file, and nothing of the file's bytes raw.
        EXPECT_EQ(r.err.rfind("stillfire: " + bad.string() + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The first line break is also the last character, which means the message is exactly one
        // line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
        EXPECT_EQ(!r.out.empty(), c.played) << r.out;
    }
}

TEST(ReplayCommand, OnlyRegularFilesAreReadAsReplaysOrReplacedByRecordings) {
    // Each run in a child that may take at most 30 s, so that one that blocks fails.
    TempFolder dir;
    const auto outside = dir.path / "outside.txt";
    WriteBytes(outside, "not the game's");
    // Only the status and the error text come back from the child, through the log file. The
    // standard output of the run stays empty in the result.
    const auto inChild = [&](RunOptions options) {
        const auto log = dir.path / "err.txt";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::alarm(30);
            const Ran r = Headless(std::move(options));
            // Written before leaving, because nothing in the child's memory reaches the parent.
            // _exit then skips the exit handlers and static destructors, which belong to the test
            // program in the parent.
            WriteBytes(log, r.err);
            ::_exit(r.status);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        Ran r;
        // A child ended by the alarm was killed by a signal and did not exit, so it gets -1. That
        // equals no exit status, and the checks on kExitError fail as they should.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = ReadBytes(log);
        return r;
    };
    struct Kind {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::filesystem::file_type type;
    };
    // Opening a FIFO waits until someone opens the other end, which is why the runs have a time
    // limit. The link leads to a real file, so code that followed it would find a regular file and
    // read or overwrite that.
    const Kind kinds[] = {
        {"a FIFO", [](const auto& p) { ::mkfifo(p.c_str(), 0600); },
         std::filesystem::file_type::fifo},
        {"a folder", [](const auto& p) { std::filesystem::create_directory(p); },
         std::filesystem::file_type::directory},
        {"a link to a file elsewhere",
         [&](const auto& p) { std::filesystem::create_symlink(outside, p); },
         std::filesystem::file_type::symlink},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const auto file = dir.path / "match.sfr";
        kind.make(file);
        RunOptions record;
        record.stage = 1;
        record.seed = 3;
        record.recordPath = file.string();
        const Ran recorded = inChild(record);
        EXPECT_EQ(recorded.status, kExitError);
        EXPECT_NE(recorded.err.find(file.string() + ": not a regular file"), std::string::npos)
            << recorded.err;
        RunOptions replay;
        replay.replayPath = file.string();
        const Ran replayed = inChild(replay);
        EXPECT_EQ(replayed.status, kExitError);
        EXPECT_NE(replayed.err.find(file.string() + ": not a regular file"), std::string::npos)
            << replayed.err;
        // symlink_status looks at the link itself and not at what it leads to. If the recording
        // had been moved into place over the entry, the type here would be a regular file.
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), kind.type) << "replaced";
        // Catches a recording written through the link, which would leave the link in place but
        // change the file behind it.
        EXPECT_EQ(ReadBytes(outside), "not the game's");
        // Takes away the link and not its target, and a folder only if it is empty. The name is
        // used again by the next kind, so it has to be free by then.
        std::filesystem::remove(file);
    }
}

TEST(ReplayCommand, RecordAndReplayOptionsGoWithOneMatch) {
    // The error goes into a local string first, so callers that expect success can leave the
    // pointer out.
    auto parse = [](std::vector<std::string_view> args, std::string* error = nullptr) {
        std::string e;
        auto options = ParseRunOptions(args, e);
        if (error)
            *error = e;
        return options;
    };
    auto record = parse({"--headless", "--stage", "2", "--record", "/tmp/a.sfr"});
    ASSERT_TRUE(record);
    EXPECT_EQ(record->recordPath, "/tmp/a.sfr");
    auto window = parse({"--stage", "2", "--record=/tmp/b.sfr"});
    ASSERT_TRUE(window);
    // Recording without --headless leaves the mode at its default: the option by itself must not
    // turn a windowed game into a headless one.
    EXPECT_EQ(window->mode, RunOptions::Mode::Default);
    EXPECT_EQ(window->recordPath, "/tmp/b.sfr");
    auto replay = parse({"--replay", "/tmp/a.sfr", "--headless"});
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->replayPath, "/tmp/a.sfr");
    EXPECT_EQ(replay->mode, RunOptions::Mode::Headless);
    EXPECT_TRUE(parse({"--replay", "/tmp/a.sfr"}));
    // A window records the matches of the road as well.
    EXPECT_TRUE(parse({"--record", "/tmp/c.sfr"}));

    // Each line is a combination that has to be refused as a whole: a missing or empty file name,
    // two options that would both decide the match, or a recording option beside a run of several
    // matches.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--record"},
        {"--record="},
        {"--replay", "a.sfr", "--stage", "2"},  // the replay names its stage
        {"--replay", "a.sfr", "--headless", "--seed", "3"},
        {"--replay", "a.sfr", "--record", "b.sfr"},
        {"--simulate", "--stage", "1", "--matches", "2", "--record", "a.sfr"},
        {"--simulate", "--stage", "1", "--matches", "2", "--replay", "a.sfr"},
        {"--replay", "a.sfr", "--matches", "2"},
        {"--replay", "a.sfr", "--bot"},  // the replay steers
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parse(args, &error)) << args.size();
        // A refusal without a message would leave the user with a failed start and no reason for
        // it.
        EXPECT_FALSE(error.empty());
    }
    EXPECT_NE(UsageText("stillfire").find("--replay FILE"), std::string::npos);
}

}  // namespace
