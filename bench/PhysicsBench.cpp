// Cost of one fixed physics step of a crowded course: 100 runner capsules moving on the ground
// (collision-aware moves, upright), 30 standing obstacle boxes and 8 trigger volumes sweeping
// through the field, on a ground box or a ground plane; and of the dragon's sight test, a ray
// per runner against the obstacle layer. Allocations are counted at malloc, Bullet's included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

// The environment variable comes first if it is set and not empty; the fallback is the data folder
// of the source tree this was compiled from.
std::filesystem::path DataFolder() {
    if (const char* env = std::getenv("STILLFIRE_DATA"); env && *env)
        return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

// Runs in a circle of its own through MovePosition, like a runner steered every step.
class CircleRunner : public sf::Component {
public:
    SF_COMPONENT(CircleRunner)
    void FixedUpdate() override {
        // The heading turns 1.2 radians a second at a speed of 3.5, which makes an undisturbed
        // circle of radius 3.5 / 1.2, about 2.9. One 0.02 s step turns 0.024 radians and moves
        // 0.07.
        phase += 1.2f * engine().deltaTime();
        const glm::vec3 dir(std::cos(phase), 0.0f, std::sin(phase));
        // Starts from the body's present position, not from a stored path, so a runner that was
        // pushed aside carries on from where it is.
        body->MovePosition(body->position() + dir * (3.5f * engine().deltaTime()));
    }
    // Set by Course right after the component is added; FixedUpdate uses it unchecked, so it must
    // be set before the first step.
    sf::Rigidbody* body = nullptr;
    float phase = 0;
};

// A kinematic trigger volume sweeping back and forth along x.
class Sweeper : public sf::Component {
public:
    SF_COMPONENT(Sweeper)
    void FixedUpdate() override {
        t += engine().deltaTime();
        glm::vec3 p = body->position();
        // x is computed from the total time instead of being added up, so it stays within -12 to
        // 12 and does not drift; y and z keep their values. One sweep there and back takes 2 * pi
        // / 0.8, about 7.9 s.
        p.x = 12.0f * std::sin(0.8f * t + offset);
        body->MovePosition(p);
    }
    void OnTriggerEnter(sf::Collider&) override { ++touches; }
    sf::Rigidbody* body = nullptr;
    float t = 0;
    float offset = 0;
    long touches = 0;
};

// The whole scene, built and settled in the constructor so that a benchmark can start measuring at
// once. The raw pointers to nodes and components are only for use while its engine lives.
struct Course {
    explicit Course(bool planeGround = false) : engine(Settings()) {
        world = &engine.AddSystem<sf::PhysicsWorld>(DataFolder());
        sf::Node* ground = engine.CreateNode("Ground");
        ground->SetLayer(sf::LayerMask::NameToLayer("Ground"));
        if (planeGround) {
            ground->AddComponent<sf::PlaneCollider>();
        } else {
            // A box 1 high centred at -0.5 has its top at y = 0, the height at which the runners
            // are placed.
            ground->SetPosition({0, -0.5f, 0});
            ground->AddComponent<sf::BoxCollider>()->SetSize({200, 1, 200});
        }

        for (int i = 0; i < 100; ++i) {
            sf::Node* n = engine.CreateNode("Runner");
            n->SetTag("Actor");
            n->SetLayer(sf::LayerMask::NameToLayer("Actor"));
            // Ten columns by ten rows, 2.5 apart; i / 10 is an integer division. Runner 37 is in
            // column 7, row 3: x = 5.5, z = -4.5.
            n->SetPosition({(i % 10) * 2.5f - 12.0f, 0.0f, (i / 10) * 2.5f - 12.0f});
            n->AddComponent<sf::CapsuleCollider>()->SetCenter({0, 1, 0});
            auto* body = n->AddComponent<sf::Rigidbody>();
            // Only the turn about y stays free, which keeps the capsules upright.
            body->SetFreezeRotation(true, false, true);
            auto* run = n->AddComponent<CircleRunner>();
            run->body = body;
            // Different starting headings, so the field does not move as one block.
            run->phase = 0.37f * i;
            runners.push_back(n);
        }
        for (int i = 0; i < 30; ++i) {
            sf::Node* n = engine.CreateNode("Obstacle");
            n->SetLayer(sf::LayerMask::NameToLayer("Obstacle"));
            // Six columns by five rows, 5 apart, with y at half the box height so that it stands
            // on the ground. Obstacle 8 is in column 2, row 1: x = -1.25, z = -6.25.
            n->SetPosition({(i % 6) * 5.0f - 12.5f + 1.25f, 0.75f, (i / 6) * 5.0f - 11.25f});
            n->AddComponent<sf::BoxCollider>()->SetSize({1.2f, 1.5f, 1.2f});
            n->AddComponent<sf::Rigidbody>()->SetIsKinematic(true);
        }
        for (int i = 0; i < 8; ++i) {
            sf::Node* n = engine.CreateNode("Sweep");
            n->SetTag("Attack");
            n->SetLayer(sf::LayerMask::NameToLayer("Attack"));
            // One lane per sweeper, from z = -10.5 to 10.5, 3 apart.
            n->SetPosition({0, 1, i * 3.0f - 10.5f});
            auto* volume = n->AddComponent<sf::SphereCollider>();
            volume->SetRadius(0.8f);
            volume->SetIsTrigger(true);
            auto* body = n->AddComponent<sf::Rigidbody>();
            body->SetIsKinematic(true);
            auto* sweep = n->AddComponent<Sweeper>();
            sweep->body = body;
            sweep->offset = 0.9f * i;
            sweepers.push_back(sweep);
        }
        // 150 steps of 0.02 s make 3 s of simulated time.
        for (int i = 0; i < 150; ++i)
            engine.Step(0.02f);  // warm up: land, pairs, pools
    }

    // Static because the constructor calls it to initialise engine, before the object is complete.
    static sf::EngineSettings Settings() {
        sf::EngineSettings s;
        s.deterministic = true;
        s.deterministicDeltaTime = 0.02f;
        return s;
    }

    // Counts from the creation of the course, warm-up included, so callers subtract an earlier
    // reading.
    long Touches() const {
        long n = 0;
        for (const Sweeper* s : sweepers)
            n += s->touches;
        return n;
    }

    sf::Engine engine;
    sf::PhysicsWorld* world = nullptr;
    std::vector<sf::Node*> runners;
    std::vector<Sweeper*> sweepers;
};

void Report(benchmark::State& state, size_t count, size_t allocations) {
    // A count of zero becomes 1 to avoid dividing by zero.
    const double n = static_cast<double>(count ? count : 1);
    state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / n);
}

void BM_Physics_CrowdedCourseStep(benchmark::State& state, bool planeGround) {
    Course course(planeGround);
    const long touchesBefore = course.Touches();
    const size_t before = bench::AllocationCount();
    size_t steps = 0;
    for (auto _ : state) {
        course.engine.Step(0.02f);  // exactly one fixed step per frame
        ++steps;
    }
    Report(state, steps, bench::AllocationCount() - before);
    state.counters["trigger_enters_per_step"] = benchmark::Counter(
        static_cast<double>(course.Touches() - touchesBefore) / static_cast<double>(steps));
    // A reading after the last step, not an average over the run.
    state.counters["touching_pairs"] =
        benchmark::Counter(static_cast<double>(course.world->touchingPairCount()));
}

void BM_Physics_SightRaysToEveryRunner(benchmark::State& state) {
    Course course;
    const glm::vec3 eye(0, 8, -40);
    // With only the obstacle layer in the mask, the runners' own capsules cannot stop a ray.
    const uint32_t mask = sf::LayerMask::GetMask({"Obstacle"});
    const size_t before = bench::AllocationCount();
    size_t rays = 0;
    long hidden = 0;
    for (auto _ : state) {
        // The engine is not stepped in this loop, so the runners stand still and every iteration
        // casts the same 100 rays.
        for (sf::Node* runner : course.runners) {
            // One unit above the node, the centre given to the capsule.
            const glm::vec3 aim = runner->position() + glm::vec3(0, 1, 0);
            hidden += course.world->Raycast(eye, aim - eye, std::numeric_limits<float>::infinity(),
                                            mask, nullptr);
        }
        rays += course.runners.size();
    }
    benchmark::DoNotOptimize(hidden);
    state.counters["allocs_per_ray"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(rays));
    // Inverted rate over rays, not iterations: 1000 iterations are 100000 rays, so 0.1 s would
    // read as 1 microsecond.
    state.counters["time_per_ray"] = benchmark::Counter(
        static_cast<double>(rays), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// The last argument is planeGround, so the two runs differ only in their ground shape.
BENCHMARK_CAPTURE(BM_Physics_CrowdedCourseStep, box_ground, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Physics_CrowdedCourseStep, plane_ground, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Physics_SightRaysToEveryRunner)->Unit(benchmark::kMicrosecond);
