// A runner that freezes goes to sleep in the physics world; what hits or pushes it wakes it, and
// it reacts exactly as a runner kept awake does: a fall, a death (each carries the body off with
// its clip) or a shove.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "match/Fireball.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/Resources.h"
#include "runners/SkillWorld.h"

namespace {

using MT = ModelDatabase::ModelType;
using skilltest::Runner;
using skilltest::SkillWorld;

sf::Rigidbody* BodyOf(Actor& runner) {
    return runner.GetModel()->node()->GetComponent<sf::Rigidbody>();
}

// Walks its runner along +x with the runner's own Move every fixed step.
class Walk : public sf::Component {
public:
    SF_COMPONENT(Walk)
    void FixedUpdate() override { runner->Move({1.0f, 0.0f, 0.0f}); }
    Actor* runner = nullptr;
};

struct Outcome {
    std::vector<std::string> states;  ///< each state it went through, in order
    glm::vec3 position{0.0f};
    bool kinematic = false;
};

struct Case {
    const char* what;
    /// Sets up the blow against `victim`, which stands frozen at (2, 0, 5).
    std::function<void(SkillWorld&, Runner& victim)> strike;
    const char* reaction;  ///< a state it goes through on the way
};

/// Plays the case with the frozen victim asleep or kept awake, for two seconds of the blow.
Outcome Play(const Case& c, bool asleep) {
    SkillWorld world;
    Runner* victim = world.Spawn(MT::Common1, {2.0f, 0.0f, 5.0f});
    world.engine.RunFrames(20);
    victim->Freeze(true);
    victim->Stop();
    sf::Rigidbody* body = BodyOf(*victim);
    world.engine.RunFrames(2);
    EXPECT_TRUE(body->isSleeping()) << c.what << ": a frozen runner at rest sleeps";
    if (!asleep)
        body->WakeUp();
    c.strike(world, *victim);
    Outcome out;
    for (int frame = 0; frame < 120; ++frame) {
        world.engine.Frame();
        const std::string state(victim->GetCurrentStateId());
        if (out.states.empty() || out.states.back() != state)
            out.states.push_back(state);
    }
    out.position = victim->GetPosition();
    out.kinematic = body->isKinematic();
    return out;
}

TEST(FrozenRunner, WakesWhenHitOrPushedAndReactsAsARunnerAwake) {
    const std::vector<Case> cases = {
        {"a dagger",
         [](SkillWorld& w, Runner&) {
             Runner* thrower = w.Spawn(MT::Thrower2, {-8.0f, 0.0f, 5.0f});
             thrower->GetModel()->node()->LookAt({10.0f, 0.0f, 5.0f});
             thrower->TransitionToState("skill");
         },
         "fall"},
        {"a blow",
         [](SkillWorld& w, Runner&) {
             Runner* striker = w.Spawn(MT::Common2, {0.5f, 0.0f, 5.0f});
             striker->GetModel()->node()->LookAt({10.0f, 0.0f, 5.0f});
             w.engine.Frame();
             striker->OnStartAttack();
         },
         "fall"},
        {"a fireball",
         [](SkillWorld& w, Runner& victim) {
             sf::Node* shot = sf::Resources::Of(w.engine).Instantiate("Dragon/Fireball");
             shot->SetPosition({2.0f, 6.0f, 30.0f});
             shot->GetComponent<Fireball>()->Shoot(&victim);
         },
         "death"},
        {"a push",
         [](SkillWorld& w, Runner&) {
             Runner* pusher = w.Spawn(MT::Tank1, {0.8f, 0.0f, 5.0f});
             pusher->node()->AddComponent<Walk>()->runner = pusher;
         },
         "idle"},
    };
    for (const Case& c : cases) {
        const Outcome awake = Play(c, false);
        const Outcome asleep = Play(c, true);
        EXPECT_EQ(asleep.states, awake.states) << c.what;
        EXPECT_EQ(asleep.kinematic, awake.kinematic) << c.what;
        EXPECT_LT(glm::distance(asleep.position, awake.position), 1e-3f) << c.what;
        EXPECT_NE(std::find(asleep.states.begin(), asleep.states.end(), c.reaction),
                  asleep.states.end())
            << c.what;
        const float carried = glm::distance(asleep.position, glm::vec3(2.0f, 0.0f, 5.0f));
        EXPECT_GT(carried, 0.3f) << c.what << ": its body stayed where it stood";
    }
}

}  // namespace
