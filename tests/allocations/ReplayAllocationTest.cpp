// Heap allocations of a recorded match and of its replay, from the dragon's first turn to the
// result, counted at malloc: recording keeps each frame in room reserved before the match (it
// adds nothing to what its unrecorded twin allocates), and playing back feeds the recorded
// controls in place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "AllocationCounter.h"
#include "app/HeadlessMatch.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayRecorder.h"

namespace {

struct Counted {
    bool played = false;  ///< loaded, and reached the dragon's first turn and a result
    size_t allocations = 0;
    std::shared_ptr<Replay> recording;
};

/// Plays the match on a thread of its own (so the per-thread pools start empty, as in a new
/// process) and counts what its frames allocate from the first red phase to the result.
Counted PlayCounted(const HeadlessMatch::Settings& settings) {
    Counted out;
    std::thread([&] {
        HeadlessMatch match(settings);
        std::string error;
        if (!match.Load(error))
            return;
        size_t start = 0;
        bool counting = false;
        match.Run([&](const MatchPhase& phase) {
            if (phase.kind == MatchPhase::Kind::Red && phase.round == 1) {
                start = bench::AllocationCount();
                counting = true;
            } else if (counting && (phase.kind == MatchPhase::Kind::Won ||
                                    phase.kind == MatchPhase::Kind::Lost)) {
                out.allocations = bench::AllocationCount() - start;
                out.played = true;
                counting = false;
            }
        });
        if (match.recorder())
            out.recording = std::make_shared<Replay>(match.recorder()->Finish());
    }).join();
    return out;
}

TEST(ReplayAllocations, NeitherRecordingNorPlayingBackAllocatesDuringTheRace) {
    HeadlessMatch::Settings recorded;
    recorded.stage = 1;
    recorded.seed = 3;
    recorded.record = true;
    const Counted recording = PlayCounted(recorded);
    ASSERT_TRUE(recording.played);
    ASSERT_TRUE(recording.recording);
    // What recording adds: its twin played unrecorded allocates as much.
    HeadlessMatch::Settings unrecorded = recorded;
    unrecorded.record = false;
    const Counted twin = PlayCounted(unrecorded);
    ASSERT_TRUE(twin.played);
    EXPECT_EQ(recording.allocations, twin.allocations);

    const Counted replay = PlayCounted(HeadlessMatch::Settings::Replaying(recording.recording));
    ASSERT_TRUE(replay.played);
    EXPECT_EQ(replay.allocations, 0u);
}

}  // namespace
