/*
 * Checks the life of a particle effect: when it emits, when it counts as playing, and what
 * stopping, reactivating or cloning does to it. The fixture's engine advances a fixed 0.1 s per
 * frame, so frame counts translate directly into effect time. Emitting and playing are separate
 * states: emission ends with the duration or a stop, while playing lasts until the living
 * particles are gone too.
 */
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"

namespace sf {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() {
        EngineSettings s;
        s.deterministic = true;
        s.deterministicDeltaTime = 0.1f;  // exact steps keep the times below easy to follow
        engine = std::make_unique<Engine>(s);
        node = engine->CreateNode("Effect");
    }
    // Adds a system whose only source is one burst at the start of its cycle: a rate of 0 shuts
    // off steady emission, and equal ends of the lifetime range let all particles die together.
    // The system is already playing when these fields are set, so set them before the first frame
    // runs.
    ParticleSystem* Burst(int count, float lifetime, bool looping = false) {
        auto* ps = node->AddComponent<ParticleSystem>();
        ps->looping = looping;
        ps->duration = 1.0f;
        ps->rate = 0.0f;
        ps->bursts = {{0.0f, count}};
        ps->lifetime = {lifetime, lifetime};
        return ps;
    }
    std::unique_ptr<Engine> engine;
    Node* node;
};

TEST_F(ParticleSystemTest, ABurstPlaysUntilItsDurationAndItsParticlesAreOver) {
    ParticleSystem* ps = Burst(5, 0.45f);
    EXPECT_TRUE(ps->IsPlaying());  // playing from enable on
    engine->Frame();
    EXPECT_EQ(ps->particleCount(), 5);
    engine->RunFrames(5);  // 0.6 s: the particles died at 0.45 s; emission runs to 1 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsEmitting());
    engine->RunFrames(5);  // 1.1 s
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, LivingParticlesKeepItPlayingPastItsDuration) {
    ParticleSystem* ps = Burst(3, 1.55f);
    // Past the 1 s duration but short of the 1.55 s lifetime, so emission is over while all three
    // particles live.
    engine->RunFrames(12);  // 1.2 s
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->particleCount(), 3);
    engine->RunFrames(5);  // 1.7 s: they were born in the first frame
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, RateEmitsOnTimeAndTheCapHolds) {
    auto* ps = node->AddComponent<ParticleSystem>();
    // Two particles per 0.1 s frame. The 10 s lifetime keeps any from dying during the test, so
    // after 2 s there would be 40 without the cap of 30.
    ps->rate = 20.0f;
    ps->lifetime = {10.0f, 10.0f};
    ps->maxParticles = 30;
    engine->RunFrames(10);  // 1 s at 20 per second
    EXPECT_EQ(ps->particleCount(), 20);
    engine->RunFrames(10);
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->IsPlaying());  // looping goes on
}

TEST_F(ParticleSystemTest, LoopingBurstsRepeatEachCycle) {
    ParticleSystem* ps = Burst(4, 0.3f, true);
    int bursts = 0;
    int previous = 0;
    for (int i = 0; i < 25; ++i) {  // 2.5 s: cycles start at 0, 1 and 2 s
        engine->Frame();
        // A burst shows as a rise in the count. Each burst's particles die after 0.3 s, long
        // before the next cycle, so the count is back at 0 before it rises again.
        if (ps->particleCount() > previous)
            ++bursts;
        previous = ps->particleCount();
    }
    EXPECT_EQ(bursts, 3);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndStopWithClearEndsPlayingAtOnce) {
    ParticleSystem* ps = Burst(6, 5.0f, true);
    engine->Frame();
    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());
    // These 2 s pass the cycle starts at 1 s and 2 s, where a system still emitting would burst
    // again; the 5 s lifetime keeps the first six alive.
    engine->RunFrames(20);
    EXPECT_EQ(ps->particleCount(), 6);  // no new burst after the stop
    ps->Stop(true);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    // Playing again after a clear starts a new cycle, so the burst at time 0 fires once more.
    ps->Play();
    engine->Frame();
    EXPECT_EQ(ps->particleCount(), 6);
}

TEST_F(ParticleSystemTest, FinishedEffectCanDeactivateItsNodeAndReplaysWhenReactivated) {
    ParticleSystem* ps = Burst(2, 0.2f);
    ps->deactivateWhenFinished = true;
    // 1.1 s is past both the 0.2 s lifetime and the 1 s duration; the node stays active until both
    // are over.
    engine->RunFrames(11);
    EXPECT_FALSE(node->activeSelf());
    node->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    engine->Frame();
    EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleSystemTest, ParticlesFlyInWorldSpaceUnderGravity) {
    ParticleSystem* ps = Burst(1, 5.0f);
    ps->speed = {2.0f, 2.0f};
    ps->coneAngle = 0.0f;
    ps->direction = {0, 0, 1};
    ps->gravity = {0, -10, 0};
    node->SetPosition({5, 1, 0});
    node->SetEulerAngles({0, 90, 0});  // local +z is world +x
    engine->Frame();
    node->SetPosition({-50, 0, 0});  // moving the emitter leaves living particles alone
    engine->Frame();
    // Two frames hold one step of motion, as the frame of birth adds none: x = 5 + 2 * 0.1 = 5.2.
    // Gravity changes the velocity before the position moves; the other way round y would still be
    // 1.
    const auto& p = ps->particles().at(0);
    EXPECT_NEAR(p.position.x, 5.2f, 1e-4f);
    EXPECT_NEAR(p.position.y, 0.9f, 1e-4f);  // v = -1 after 0.1 s, moved -0.1
    EXPECT_NEAR(p.position.z, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, SameSetupRepeatsAndLeavesTheSharedRandomAlone) {
    auto run = [](uint64_t seed) {
        EngineSettings s;
        s.deterministic = true;
        Engine e(s);
        auto* ps = e.CreateNode("Effect")->AddComponent<ParticleSystem>();
        ps->rate = 30.0f;
        ps->coneAngle = 90.0f;
        e.RunFrames(30);
        // The pair copies both values out, because the engine and its particles are gone once the
        // lambda returns.
        return std::make_pair(ps->particles().back().position, e.random().NextU32() + seed);
    };
    const auto a = run(0), b = run(0);
    EXPECT_EQ(a.first, b.first);
    EngineSettings s;
    s.deterministic = true;
    Engine untouched(s);
    // An engine that ran no frames draws the same next number, so 30 frames of emission took
    // nothing from the shared generator.
    EXPECT_EQ(a.second, untouched.random().NextU32());
}

TEST_F(ParticleSystemTest, ACloneStartsFresh) {
    ParticleSystem* ps = Burst(5, 5.0f);
    engine->Frame();
    // Cloned while five particles live: the copy takes over settings such as the burst list but
    // none of the particles, and the source keeps its own.
    Node* copy = engine->Clone(*node);
    auto* cps = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(cps, nullptr);
    EXPECT_EQ(cps->particleCount(), 0);
    EXPECT_EQ(cps->bursts.size(), 1u);
    EXPECT_GE(cps->particles().capacity(), static_cast<size_t>(cps->maxParticles))
        << "a pooled copy has room for its particles before it ever plays";
    EXPECT_EQ(ps->particleCount(), 5);
}

}  // namespace
}  // namespace sf
