// Simulated frames of a headless match played by the bot, with 30 and with 100 runners (frame
// time 1/60 s), timed once every runner is placed and the race runs.
//
// Counters, all from the frames of the timed loop itself:
// - match_us_per_frame: the whole engine frame (input, fixed steps with the physics world,
//   updates, routines, animation, audio), by the wall clock.
// - match_cpu_us_per_frame: the processor time of the benchmark's thread over the same frames
//   (and the little bookkeeping between them): unlike the wall clock, it does not grow when
//   the machine is busy with others.
// - bullet_us_per_frame: the part of those frames spent inside Bullet's steps, measured through
//   Bullet's own tick callbacks (pre-tick to tick: collision detection, solver, integration).
// - ratio: match frame over Bullet's part of it; bullet_share: the reverse.
// - allocs_per_frame: heap allocations counted at malloc (Bullet's and the STL's included),
//   on every thread, during those frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>

#include "AllocationCounter.h"
#include "ArenaMatch.h"
#include "app/HeadlessMatch.h"
#include "match/ActorManager.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

/// A fresh match after this many timed frames, so the field stays crowded.
constexpr int kFramesPerMatch = 1800;

/// Processor time of the calling thread, seconds.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// The arena match, Bullet's time measured from here on.
std::unique_ptr<HeadlessMatch> StartMatch(int runners, uint64_t seed) {
    std::unique_ptr<HeadlessMatch> match = bench::StartArenaMatch(runners, seed);
    if (match)
        if (sf::PhysicsWorld* world = match->engine().GetSystem<sf::PhysicsWorld>())
            world->SetMeasureBulletTime(true);
    return match;
}

void BM_MatchFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int runners = static_cast<int>(state.range(0));
    uint64_t seed = 1;
    std::unique_ptr<HeadlessMatch> match = StartMatch(runners, seed);
    sf::PhysicsWorld* world = match ? match->engine().GetSystem<sf::PhysicsWorld>() : nullptr;
    if (!world) {
        state.SkipWithError("the benchmark's arena did not load");
        return;
    }
    const int placed = match->ingame()->GetActorManager()->GetActorCount();
    uint64_t frames = 0;
    uint64_t allocations = 0;
    Clock::duration frameTime{};
    double bulletSeconds = 0;
    double cpuSeconds = 0;
    int framesThisMatch = 0;
    double cpuStart = ThreadSeconds();
    for (auto _ : state) {
        const size_t allocationsBefore = bench::AllocationCount();
        const double bulletBefore = world->bulletSeconds();
        const Clock::time_point start = Clock::now();
        match->engine().Frame();
        frameTime += Clock::now() - start;
        bulletSeconds += world->bulletSeconds() - bulletBefore;
        allocations += bench::AllocationCount() - allocationsBefore;
        ++frames;
        if (++framesThisMatch >= kFramesPerMatch || bench::Finished(*match)) {
            cpuSeconds += ThreadSeconds() - cpuStart;
            state.PauseTiming();
            match.reset();
            match = StartMatch(runners, ++seed);
            world = match->engine().GetSystem<sf::PhysicsWorld>();
            framesThisMatch = 0;
            state.ResumeTiming();
            cpuStart = ThreadSeconds();
        }
    }
    cpuSeconds += ThreadSeconds() - cpuStart;
    const double n = static_cast<double>(frames ? frames : 1);
    const double frameSeconds = std::chrono::duration<double>(frameTime).count();
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.counters["runners_placed"] = placed;
    state.counters["matches"] = static_cast<double>(seed);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["match_us_per_frame"] = frameSeconds / n * 1e6;
    state.counters["match_cpu_us_per_frame"] = cpuSeconds / n * 1e6;
    state.counters["bullet_us_per_frame"] = bulletSeconds / n * 1e6;
    state.counters["ratio"] = bulletSeconds > 0 ? frameSeconds / bulletSeconds : 0.0;
    state.counters["bullet_share"] = frameSeconds > 0 ? bulletSeconds / frameSeconds : 0.0;
}

}  // namespace

BENCHMARK(BM_MatchFrame)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
