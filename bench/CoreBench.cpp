// Frame cost of the engine core: many updating components, many routines waiting a frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"

namespace {

class Spinner : public sf::Component {
public:
    SF_COMPONENT(Spinner)
    void Update() override { angle += engine().deltaTime() * 90.0f; }
    float angle = 0;
};

class Waiter : public sf::Component {
public:
    SF_COMPONENT(Waiter)
    void Start() override { StartRoutine(Loop()); }
    // Never finishes by itself: each pass adds one to resumes and suspends until the next frame,
    // so a frame costs one resume per component.
    sf::Routine Loop() {
        for (;;) {
            ++resumes;
            co_await sf::NextFrame{};
        }
    }
    long resumes = 0;
};

sf::EngineSettings Deterministic() {
    sf::EngineSettings s;
    s.deterministic = true;
    return s;
}

// T is the component under test, one on each node, and perItemLabel names the counter that holds
// its cost.
template <class T>
void FrameWith(benchmark::State& state, const char* perItemLabel) {
    sf::Engine engine(Deterministic());
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.CreateNode("n")->AddComponent<T>();
    for (int i = 0; i < 10; ++i) engine.Frame();  // warm up: starts, first waits, pools
    const size_t before = bench::AllocationCount();
    size_t frames = 0;
    for (auto _ : state) {
        engine.Frame();
        ++frames;
    }
    // Taken before any counter is stored, because adding to state.counters allocates too.
    const size_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    // Elapsed time over frames * count: 500 frames of 10000 components in 1 s give 0.2
    // microseconds each.
    state.counters[perItemLabel] = benchmark::Counter(
        static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Frame_UpdatingComponents(benchmark::State& state) {
    FrameWith<Spinner>(state, "time_per_update");
}
void BM_Frame_RoutinesWaitingOneFrame(benchmark::State& state) {
    FrameWith<Waiter>(state, "time_per_resume");
}

}  // namespace

// With 10000 components the per-item work outweighs the fixed cost of a frame.
BENCHMARK(BM_Frame_UpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_RoutinesWaitingOneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);
