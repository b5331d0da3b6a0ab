// Heap allocations of a match once the runners are placed, counted at malloc (Bullet's and the
// STL's included) by the benchmarks' counter. Counts, not timings: the same under the
// sanitizers, where the counter rides on AddressSanitizer's allocation hooks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "AllocationCounter.h"
#include "ArenaMatch.h"
#include "app/HeadlessMatch.h"
#include "match/ActorManager.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"

namespace {

struct Counted {
    bool loaded = false;
    int placed = 0;
    uint64_t frames = 0;
    uint64_t turns = 0;  // red phases seen
    size_t allocations = 0;
    uint64_t firstFrame = 0;  // of the first frame that allocated, 0: none
};

/// Plays an arena match of `runners` on a thread of its own, so everything kept per thread
/// (pools of frames and Bullet blocks, object slots) starts empty as in a new process, and
/// counts the allocations of the frames after one second into the race, for `seconds` of play
/// or until the result.
Counted PlayCounted(int runners, uint64_t seed, double seconds) {
    Counted out;
    std::thread([&] {
        std::unique_ptr<HeadlessMatch> match = bench::StartArenaMatch(runners, seed);
        if (!match)
            return;
        out.loaded = true;
        out.placed = match->ingame()->GetActorManager()->GetActorCount();
        sf::Engine& engine = match->engine();
        const double end = engine.time() + seconds;
        bool red = false;
        while (engine.time() < end && !bench::Finished(*match)) {
            const size_t before = bench::AllocationCount();
            engine.Frame();
            const size_t made = bench::AllocationCount() - before;
            ++out.frames;
            if (made > 0 && out.allocations == 0)
                out.firstFrame = out.frames;
            out.allocations += made;
            const bool nowRed = match->ingame()->IsState(Ingame::GameState::StartRedLight);
            out.turns += nowRed && !red;
            red = nowRed;
        }
    }).join();
    return out;
}

// Kept where the optimiser cannot drop the allocations below.
void* volatile kept[4];

TEST(AllocationCounter, CountsOperatorNewAndTheCAllocator) {
    // Else a zero below would prove nothing.
    const size_t before = bench::AllocationCount();
    kept[0] = new int[64];
    kept[1] = std::malloc(256);
    kept[2] = std::calloc(8, 32);
    kept[1] = std::realloc(kept[1], 4096);
    EXPECT_GE(bench::AllocationCount() - before, 4u);
    const size_t freesBefore = bench::FreeCount();
    std::free(kept[2]);
    std::free(kept[1]);
    delete[] static_cast<int*>(kept[0]);
    EXPECT_GE(bench::FreeCount() - freesBefore, 3u);
}

struct Case {
    int runners;
    uint64_t seed;
    double seconds;  ///< of play counted, at most (a result ends it earlier)
};

class MatchAllocations : public ::testing::TestWithParam<Case> {};

TEST_P(MatchAllocations, NoFrameAllocatesOnceTheRunnersArePlaced) {
    const Case& p = GetParam();
    const Counted c = PlayCounted(p.runners, p.seed, p.seconds);
    ASSERT_TRUE(c.loaded) << "the bench arena did not load";
    EXPECT_EQ(c.placed, p.runners);
    EXPECT_GE(c.turns, 2u) << "the window should hold the dragon's turns";
    EXPECT_EQ(c.allocations, 0u) << "over " << c.frames << " frames; the first at frame "
                                 << c.firstFrame;
}

// A whole match of 30 to its result (green and red phases, shots, falls, hits, skills, the
// result itself), and the first half minute of a field of 100.
INSTANTIATE_TEST_SUITE_P(Arena, MatchAllocations,
                         ::testing::Values(Case{30, 7, 400.0}, Case{100, 3, 30.0}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::to_string(info.param.runners) + "Runners";
                         });

struct Start {
    bool ready = false;
    int placed = 0;  // at the start signal
    int greens = 0;
    uint64_t frames = 0;
    size_t allocations = 0;
    uint64_t firstFrame = 0;  // counted from the ready phase's first frame; 0: none
};

/// Plays an arena match of `runners` on a thread of its own and counts the allocations of its
/// start: from the frame in which the cover has opened and the match gets ready (its objects
/// started and in the physics world) through the drop of the runners, the camera turning to
/// the player, the countdown, the start and the first green and red phases, up to the frame
/// the second green phase begins in.
Start PlayStart(int runners, uint64_t seed) {
    Start out;
    std::thread([&] {
        // A player spends a moment on the title screen, in which the advertising service fills
        // its placements.
        std::unique_ptr<HeadlessMatch> match = bench::LoadArenaMatch(runners, seed, 2.0f);
        if (!match)
            return;
        Ingame& ingame = *match->ingame();
        ingame.onGameReady.AddListener([&] { out.ready = true; });
        ingame.onGameStart.AddListener([&] { out.placed = ingame.GetSurvivorCount(); });
        ingame.onStartGreenLight.AddListener([&] { ++out.greens; });
        sf::Engine& engine = match->engine();
        const double end = engine.time() + 120.0;
        while (out.greens < 2 && engine.time() < end && !bench::Finished(*match)) {
            const size_t before = bench::AllocationCount();
            engine.Frame();
            const size_t made = bench::AllocationCount() - before;
            if (!out.ready)
                continue;
            ++out.frames;
            if (made > 0 && out.allocations == 0)
                out.firstFrame = out.frames;
            out.allocations += made;
        }
    }).join();
    return out;
}

class MatchStartAllocations : public ::testing::TestWithParam<int> {};

TEST_P(MatchStartAllocations, NothingFromTheReadyPhaseToTheSecondGreenLight) {
    const int runners = GetParam();
    const Start s = PlayStart(runners, 5);
    ASSERT_TRUE(s.ready) << "the bench arena did not load, or its match never got ready";
    EXPECT_EQ(s.greens, 2) << "the window should reach the second green phase";
    EXPECT_EQ(s.placed, runners);
    EXPECT_EQ(s.allocations, 0u) << "over " << s.frames << " frames; the first at frame "
                                 << s.firstFrame;
}

// The lights wake the whole field in one frame: a large field shows a pool that grows then.
INSTANTIATE_TEST_SUITE_P(Arena, MatchStartAllocations, ::testing::Values(30, 100),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Runners";
                         });

}  // namespace
