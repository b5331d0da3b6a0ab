// Content loading: an idle scene manager's frame, parsing a data asset, copying a template, and
// loading a whole world: the main scene, then the bench arena's course with its field.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "AllocationCounter.h"
#include "ArenaMatch.h"
#include "app/HeadlessMatch.h"
#include "platform/core/Engine.h"
#include "platform/resources/ContentFile.h"
#include "platform/resources/ParsedContentCache.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneManager.h"

namespace {

struct Record {
    std::string name;
    float time = 0;
    std::vector<glm::vec3> points;
};

class Marker : public sf::Component {
public:
    SF_COMPONENT(Marker)
    float speed = 0;
    sf::Ref<sf::Node> target;
};

sf::TypeRegistry& Registry() {
    static sf::TypeRegistry registry;
    static bool once = [] {
        registry.Asset<Record>("Record")
            .Field("name", &Record::name)
            .Field("time", &Record::time)
            .Field("points", &Record::points);
        registry.Component<Marker>("Marker")
            .Field("speed", &Marker::speed)
            .Field("target", &Marker::target);
        return true;
    }();
    (void)once;
    return registry;
}

sf::EngineSettings Deterministic() {
    sf::EngineSettings s;
    s.deterministic = true;
    return s;
}

/// A data folder under the temporary folder for one benchmark.
struct BenchData {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("stillfire-bench-" + std::to_string(::getpid()));
    BenchData() {
        std::filesystem::create_directories(root / "Things");
        std::ofstream(root / "Things/Record.json")
            << R"({"type": "Record", "name": "r", "time": 3, "points": [[1,2,3],[4,5,6]]})";
        std::ofstream(root / "Things/Runner.json") << R"({"id": "root", "children": [
            {"name": "a", "components": [{"type": "Marker", "speed": 1, "target": "root"}]},
            {"name": "b", "components": [{"type": "Marker", "speed": 2, "target": "root"}]}]})";
    }
    ~BenchData() { std::filesystem::remove_all(root); }
};

void BM_IdleSceneManagerFrame(benchmark::State& state) {
    sf::Engine engine(Deterministic());
    engine.AddSystem<sf::Resources>(engine, sf::DataFolder("."), Registry());
    engine.AddSystem<sf::SceneManager>(engine);
    engine.CreateScene("Main");
    for (int i = 0; i < 10; ++i)
        engine.Frame();
    const size_t before = bench::AllocationCount();
    size_t frames = 0;
    for (auto _ : state) {
        engine.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_IdleSceneManagerFrame);

void BM_ParseDataAsset(benchmark::State& state) {
    BenchData data;
    sf::Engine engine(Deterministic());
    auto& resources =
        engine.AddSystem<sf::Resources>(engine, sf::DataFolder(data.root), Registry());
    for (auto _ : state) {
        benchmark::DoNotOptimize(resources.Load<Record>("Things/Record"));
        resources.UnloadUnusedAssets();
    }
}
BENCHMARK(BM_ParseDataAsset);

/// Parsing the largest course file of the shipped content, text to document.
void BM_ParseCourseFile(benchmark::State& state) {
    std::ifstream in(sf::DataFolder::Default().root() / "Scenes/BenchArena.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (text.empty()) {
        state.SkipWithError("no Scenes/BenchArena.json in the content folder");
        return;
    }
    for (auto _ : state) {
        sf::ContentFile file = sf::ParseContent(text, "BenchArena.json");
        if (!file.ok()) {
            state.SkipWithError(file.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(file.document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseCourseFile)->Unit(benchmark::kMicrosecond);

void BM_CloneTemplate(benchmark::State& state) {
    BenchData data;
    sf::Engine engine(Deterministic());
    auto& resources =
        engine.AddSystem<sf::Resources>(engine, sf::DataFolder(data.root), Registry());
    engine.CreateScene("Main");
    sf::Node* original = resources.LoadTemplate("Things/Runner");
    for (auto _ : state) {
        sf::Node* copy = engine.Clone(*original);
        engine.DestroyImmediate(copy);
    }
}
BENCHMARK(BM_CloneTemplate);

/// A headless world from nothing until its arena course has come in (the main scene, the walk
/// down the road behind the cover, the course with its pools of runners and models), as every
/// headless test and run pays it; tearing it down is not timed. `parsed_kept` 1: as in a
/// process that has built a world before, the content files' documents are kept from the
/// loads before; 0: every load parses every file.
void BM_LoadArenaWorld(benchmark::State& state) {
    const int runners = static_cast<int>(state.range(0));
    const size_t limit = sf::ParsedContentCache::limit();
    sf::ParsedContentCache::SetLimit(state.range(1) ? limit : 0);
    uint64_t seed = 1;
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = bench::AllocationCount();
        std::unique_ptr<HeadlessMatch> match = bench::LoadArenaMatch(runners, seed++);
        allocations += bench::AllocationCount() - before;
        if (!match) {
            state.SkipWithError("the benchmark's arena did not load");
            break;
        }
        state.PauseTiming();
        match.reset();
        state.ResumeTiming();
    }
    sf::ParsedContentCache::SetLimit(limit);
    state.counters["allocs_per_load"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadArenaWorld)
    ->ArgNames({"runners", "parsed_kept"})
    ->ArgsProduct({{30, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

/// A scene of `range(0)` root nodes loaded from its text and activated, then unloaded apart:
/// each root moves from the reading's holding scene into the new scene, and each goes again
/// when it is unloaded. Both should cost the same per root at any size.
void BM_SceneOfManyRoots(benchmark::State& state) {
    const auto roots = static_cast<size_t>(state.range(0));
    std::string text = "{\"nodes\": [";
    for (size_t i = 0; i < roots; ++i)
        text += i ? ",{\"name\":\"n\"}" : "{\"name\":\"n\"}";
    text += "]}";
    BenchData data;
    sf::Engine engine(Deterministic());
    engine.AddSystem<sf::Resources>(engine, sf::DataFolder(data.root), Registry());
    sf::SceneManager& scenes = sf::SceneManager::Of(engine);
    engine.CreateScene("Main");
    double unloadSeconds = 0;
    for (auto _ : state) {
        sf::Scene* scene = scenes.LoadSceneFromString(text, "Many", sf::LoadSceneMode::Additive);
        if (!scene || scene->rootCount() != roots) {
            state.SkipWithError("the scene did not load");
            break;
        }
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        engine.UnloadSceneImmediate(*scene);
        unloadSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["unload_ms"] = 1000.0 * unloadSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneOfManyRoots)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
