// Cost of the animation step: many animators playing the runner clips, raising keyframe
// events and moving their nodes by root motion; and whole frames where the events go through
// animation event controllers to callbacks at the end of the frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "framework/AnimationEventController.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/AnimationLoader.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace {

// A non-empty STILLFIRE_DATA wins. Otherwise the path comes from where this source was compiled,
// two levels up from the file and into data, so without the variable the binary needs the source
// tree still in place.
std::filesystem::path DataFolder() {
    if (const char* env = std::getenv("STILLFIRE_DATA"); env && *env)
        return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

sf::EngineSettings Deterministic() {
    sf::EngineSettings s;
    s.deterministic = true;
    return s;
}

// Counts footsteps; restarts the slide when it ends, so root motion keeps flowing.
class Feet : public sf::Component, public sf::AnimationEventReceiver {
public:
    SF_COMPONENT(Feet)
    void OnAnimationEvent(const std::string& id) override {
        // Any id other than "slide_end" counts as a step, so a new event in the clips would raise
        // the count too.
        if (id == "slide_end")
            node()->GetComponent<sf::Animator>()->Play("slide");
        else
            ++steps;
    }
    long steps = 0;
};

// The second counter is a rate inverted: elapsed time divided by steps * perItemCount. With 1000
// steps of 100 animators in 2 s it reads 2 / 100000 s, or 20 microseconds per animator.
void Report(benchmark::State& state, size_t allocations, size_t steps, double perItemCount,
            const char* label) {
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(steps));
    state.counters[label] =
        benchmark::Counter(static_cast<double>(steps) * perItemCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AnimationStep(benchmark::State& state) {
    const auto runner = sf::LoadAnimatorController(DataFolder(), "Animations/Runner");
    if (!runner) {
        state.SkipWithError("cannot load Animations/Runner");
        return;
    }
    sf::Engine engine(Deterministic());
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        sf::Node* n = engine.CreateNode("runner");
        auto* a = n->AddComponent<sf::Animator>(runner);
        n->AddComponent<Feet>();
        // Indices 0, 4, 8 and so on slide: 25 of 100 animators.
        if (i % 4 == 0) {  // a quarter slide with root motion, the rest run in place
            a->applyRootMotion = true;
            a->Play("slide");
        } else {
            // The last argument runs from 0 to just under 1 across the field (0.25 for i = 25 of
            // 100), so the runners do not all start alike.
            a->Play("run", 0, static_cast<float>(i) / static_cast<float>(count));
        }
    }
    // The system is stepped directly instead of through engine.Frame(), which keeps the rest of
    // the engine's frame out of the timing.
    auto& system = sf::AnimationSystem::Of(engine);
    for (int i = 0; i < 120; ++i)
        system.Animate(1.0f / 60.0f);  // warm up

    // Read after the setup and warm-up, so that their allocations stay out of the result.
    const size_t before = bench::AllocationCount();
    size_t steps = 0;
    for (auto _ : state) {
        system.Animate(1.0f / 60.0f);
        ++steps;
    }
    // The difference is taken while the arguments are evaluated, before Report adds its counters,
    // whose map entries allocate as well.
    Report(state, bench::AllocationCount() - before, steps, count, "time_per_animator");
}

void BM_FrameWithEventControllers(benchmark::State& state) {
    const auto runner = sf::LoadAnimatorController(DataFolder(), "Animations/Runner");
    if (!runner) {
        state.SkipWithError("cannot load Animations/Runner");
        return;
    }
    sf::Engine engine(Deterministic());
    const int count = static_cast<int>(state.range(0));
    // The callbacks hold this by reference, so it has to stay alive for as long as frames are run.
    long footsteps = 0;
    // Built once from the shared controller and assigned to each model below, since they all play
    // the same clips.
    const auto records = Brindle::AnimationEventController::BuildRecords(*runner);
    for (int i = 0; i < count; ++i) {
        sf::Node* n = engine.CreateNode("model");
        auto* a = n->AddComponent<sf::Animator>(runner);
        auto* aec = n->AddComponent<Brindle::AnimationEventController>();
        aec->animationEvents = records;
        aec->RegisterEvent("footR", [&footsteps] { ++footsteps; });
        aec->RegisterEvent("footL", [&footsteps] { ++footsteps; });
        a->Play("run", 0, static_cast<float>(i) / static_cast<float>(count));
    }
    for (int i = 0; i < 120; ++i)
        engine.Frame();  // warm up: routine pools, wait lists

    const size_t before = bench::AllocationCount();
    size_t frames = 0;
    for (auto _ : state) {
        engine.Frame();
        ++frames;
    }
    Report(state, bench::AllocationCount() - before, frames, count, "time_per_model");
    // Keeps the sum observable, so the compiler cannot drop the callbacks' work as unused.
    benchmark::DoNotOptimize(footsteps);
}

}  // namespace

// Two field sizes: a time_per_animator that differs between them shows a cost that does not grow
// in line with the count.
BENCHMARK(BM_AnimationStep)->Arg(100)->Arg(1000);
BENCHMARK(BM_FrameWithEventControllers)->Arg(100);
