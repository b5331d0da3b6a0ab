// Heap allocations of the race on every shipped stage, counted at malloc (Bullet's and the
// STL's included): from the start signal to the result, nothing. Everything a race needs
// is made when its course comes in: the pools' copies and their bodies in the physics world,
// room in the node lists, the solver's and the broadphase's arrays.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "app/HeadlessMatch.h"

namespace {

struct Race {
    bool started = false;
    bool decided = false;  ///< won or lost within the frame bound
    size_t allocations = 0;
    // The phases between which the first allocation came (kept as plain values: noting them
    // must not allocate).
    MatchPhase before;
    MatchPhase after;
};

std::string Describe(const MatchPhase& phase) {
    std::ostringstream out;
    out << PhaseName(phase.kind);
    if (phase.round > 0)
        out << ' ' << phase.round;
    out << " (" << phase.time << " s)";
    return out.str();
}

/// Plays the stage on a thread of its own, so that what is kept per thread (pools of routine
/// frames and Bullet blocks) starts empty as in a new process, and counts what it allocates
/// from the start signal to the frame the result is decided in. (The result's own work, the
/// panel and the leaderboard post, comes after the race.)
Race PlayRace(int stage, uint64_t seed) {
    Race out;
    std::thread([&] {
        HeadlessMatch match(stage, seed);
        std::string error;
        if (!match.Load(error))
            return;
        size_t base = 0;
        MatchPhase last;
        match.Run([&](const MatchPhase& phase) {
            if (out.decided)
                return;
            const size_t now = bench::AllocationCount();
            if (phase.kind == MatchPhase::Kind::Start) {
                out.started = true;
                base = now;
            } else if (out.started && out.allocations == 0 && now > base) {
                out.before = last;
                out.after = phase;
            }
            if (out.started)
                out.allocations = now - base;
            out.decided =
                phase.kind == MatchPhase::Kind::Won || phase.kind == MatchPhase::Kind::Lost;
            last = phase;
        });
    }).join();
    return out;
}

/// 1 .. the number of stage records shipped.
std::vector<int> ShippedStages() {
    std::vector<int> stages;
    const std::filesystem::path folder =
        std::filesystem::path(STILLFIRE_DATA_DIR) / "GameDifficultyDatas";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json")
            stages.push_back(static_cast<int>(stages.size()) + 1);
    return stages;
}

class StageAllocations : public ::testing::TestWithParam<int> {};

TEST_P(StageAllocations, NothingFromTheStartSignalToTheResult) {
    const int stage = GetParam();
    const Race race = PlayRace(stage, 1);
    ASSERT_TRUE(race.started) << "stage " << stage << " did not load or never started";
    EXPECT_TRUE(race.decided);
    EXPECT_EQ(race.allocations, 0u)
        << "the first between " << Describe(race.before) << " and " << Describe(race.after);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StageAllocations, ::testing::ValuesIn(ShippedStages()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Stage" + std::to_string(info.param);
                         });

}  // namespace
