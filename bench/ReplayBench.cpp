// What recording adds to a match frame: a bot-played headless match of stage 1 recorded, beside
// its twin played unrecorded in the same run (same stage and seed, so the same frames), both
// from the start of the race. Heap allocations are counted at malloc for each twin's frames;
// `extra_allocs_per_frame` is what the recording adds and should read 0 (pools the two worlds
// share on one thread, such as the routine frames', may grow in either twin's frame, so a
// single frame can differ by a block while the sum does not), and `ratio` is the recorded
// frame's time over the plain one's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "app/HeadlessMatch.h"
#include "app/replay/ReplayRecorder.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"

namespace {

bool Over(const HeadlessMatch& match) {
    const Ingame& ingame = *match.ingame();
    return ingame.IsState(Ingame::GameState::GameClear) ||
           ingame.IsState(Ingame::GameState::GameOver);
}

/// One frame of the match, kept by its recorder when it has one.
void Step(HeadlessMatch& match) {
    match.engine().Frame();
    if (ReplayRecorder* recorder = match.recorder())
        recorder->EndFrame();
}

/// Stage 1 with that seed, played to the start of the race.
std::unique_ptr<HeadlessMatch> RaceStart(uint64_t seed, bool record) {
    HeadlessMatch::Settings settings;
    settings.stage = 1;
    settings.seed = seed;
    settings.record = record;
    auto match = std::make_unique<HeadlessMatch>(settings);
    std::string error;
    if (!match->Load(error))
        return nullptr;
    while (!match->ingame()->IsState(Ingame::GameState::StartGreenLight) &&
           match->engine().time() < 60.0)
        Step(*match);
    return match;
}

void BM_RecordedMatchFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    uint64_t seed = 1;
    std::unique_ptr<HeadlessMatch> plain, recorded;
    size_t frames = 0, plainAllocations = 0, recordedAllocations = 0;
    double plainSeconds = 0, recordedSeconds = 0;
    for (auto _ : state) {
        if (!plain || Over(*plain) || Over(*recorded)) {
            state.PauseTiming();
            recorded.reset();
            plain = RaceStart(seed, false);
            recorded = RaceStart(seed, true);
            ++seed;
            state.ResumeTiming();
            if (!plain || !recorded) {
                state.SkipWithError("stage 1 did not load");
                return;
            }
        }
        const size_t a0 = bench::AllocationCount();
        const Clock::time_point t0 = Clock::now();
        Step(*plain);
        const size_t a1 = bench::AllocationCount();
        const Clock::time_point t1 = Clock::now();
        Step(*recorded);
        const size_t a2 = bench::AllocationCount();
        const Clock::time_point t2 = Clock::now();
        plainAllocations += a1 - a0;
        recordedAllocations += a2 - a1;
        plainSeconds += std::chrono::duration<double>(t1 - t0).count();
        recordedSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    const double n = static_cast<double>(frames > 0 ? frames : 1);
    state.counters["allocs_per_frame"] = static_cast<double>(recordedAllocations) / n;
    state.counters["extra_allocs_per_frame"] =
        (static_cast<double>(recordedAllocations) - static_cast<double>(plainAllocations)) / n;
    state.counters["ratio"] = plainSeconds > 0 ? recordedSeconds / plainSeconds : 0;
}
BENCHMARK(BM_RecordedMatchFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
