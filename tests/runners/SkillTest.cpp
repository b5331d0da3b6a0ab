/*
 * Exercises the runner skills and the plain melee volume on a simulated course with real physics
 * and animation. Apart from a check of the skill clones, the tests spawn runners through
 * SkillWorld, start a skill or an attack, and step the engine until a state, an active flag or a
 * speed changes. Starting values must be read before the skill runs, and contacts show up only
 * after frames have passed. The start line also decides who can be knocked down, so some tests
 * move it.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "runners/RunnerModel.h"
#include "runners/SkillWorld.h"
#include "runners/SlashModel.h"
#include "runners/TankModel.h"
#include "runners/ThrowerModel.h"
#include "runners/skills/Dagger.h"
#include "runners/skills/Shield.h"

namespace {

using MT = ModelDatabase::ModelType;
using ST = SkillManager::SkillType;
using skilltest::Runner;
using skilltest::SkillWorld;

// Turns the model's node, because the runner's own node hangs under it. LookAt takes a point, so
// facing +x from (0, 0, 5) means looking at (1, 0, 5).
void Face(Actor& runner, const glm::vec3& direction) {
    sf::Node* body = runner.GetModel()->node();
    body->LookAt(body->position() + direction);
}

// Drops the height and scales the rest to length 1, so (3, 7, 4) becomes (0.6, 0, 0.8). The input
// needs some horizontal length, since normalizing a zero vector divides by zero.
glm::vec3 Flat(const glm::vec3& v) {
    return glm::normalize(glm::vec3(v.x, 0.0f, v.z));
}

TEST(SkillManager, FindsAFreshUnboundCloneOfEachKind) {
    struct Case {
        ST type;
        Skill::ActionType action;
    };
    const Case cases[] = {{ST::Throw, Skill::ActionType::Active},
                          {ST::Sprint, Skill::ActionType::Active},
                          {ST::Shield, Skill::ActionType::Passive},
                          {ST::Slash, Skill::ActionType::Active}};
    SkillManager manager;
    for (const Case& c : cases) {
        std::unique_ptr<Skill> a = manager.Find(c.type);
        ASSERT_NE(a, nullptr);
        std::unique_ptr<Skill> b = a->Clone();
        EXPECT_EQ(b->type(), c.type);
        EXPECT_EQ(b->actionType(), c.action);
        EXPECT_FALSE(b->isUsable);
        EXPECT_FALSE(b->actor);
        EXPECT_NE(a.get(), b.get());
    }
    // Null is the normal answer for models without a skill; Spawn relies on it to pass such
    // runners a null skill.
    EXPECT_EQ(manager.Find(ST::None), nullptr);
}

TEST(Dagger, FliesAlongTheFacingAndStopsAtTheFirstRunnerItKnocksDown) {
    SkillWorld world;
    Runner* thrower = world.Spawn(MT::Thrower2, {0.0f, 0.0f, 5.0f});
    Runner* victim = world.Spawn(MT::Common1, {12.0f, 0.0f, 5.0f});
    Runner* behind = world.Spawn(MT::Common1, {16.0f, 0.0f, 5.0f});
    Face(*thrower, {1.0f, 0.0f, 0.0f});
    world.engine.Frame();
    auto* model = static_cast<ThrowerModel*>(thrower->GetModel());
    Dagger* dagger = model->dagger.get();
    sf::ParticleSystem* hitFX = dagger->hitVFX.get();

    thrower->TransitionToState("skill");
    EXPECT_FALSE(thrower->GetCurrentSkill()->isUsable);
    glm::vec3 hand{0.0f};
    // The predicate steps the engine itself so that the hand is sampled just before the frame in
    // which the dagger may appear. At 30 units per second the dagger covers 0.5 units in a 1/60 s
    // frame, so the 0.7 allowed below leaves room for one frame of flight.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            hand = model->fakeDagger->position();
            world.engine.Frame();
            return dagger->node()->activeSelf();
        },
        1.0f));
    // It leaves from the hand, flies in world space along the thrower's facing.
    EXPECT_LT(glm::length(dagger->node()->position() - hand), 0.7f);
    EXPECT_EQ(dagger->node()->parent(), nullptr);
    EXPECT_NEAR(glm::dot(dagger->node()->forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
    EXPECT_FALSE(model->fakeDagger->activeSelf());
    EXPECT_EQ(world.SoundCount("sfx_dagger_shoot"), 1);

    // The victim is 12 units away, about 0.4 s of flight. The 1 s limit is shorter than the
    // dagger's 1.5 s lifetime, so vanishing in time means it was stopped by a hit.
    ASSERT_TRUE(world.RunUntil([&] { return !dagger->node()->activeSelf(); }, 1.0f));
    EXPECT_TRUE(victim->IsInState("fall"));
    EXPECT_TRUE(behind->IsInState("idle"));
    EXPECT_FALSE(thrower->IsInState("fall"));
    // The victim turns away from the dagger before it falls.
    const glm::vec3 away = Flat(victim->GetPosition() - dagger->node()->position());
    EXPECT_GT(glm::dot(victim->GetModel()->node()->forward(), away), 0.99f);
    EXPECT_GT(away.x, 0.5f);
    EXPECT_TRUE(hitFX->IsPlaying());
    EXPECT_EQ(world.SoundCount("sfx_dagger_collide"), 1);

    // The throw clip's end hands the runner back; the hand stays empty.
    ASSERT_TRUE(world.RunUntil([&] { return thrower->IsInState("idle"); }, 1.0f));
    EXPECT_FALSE(model->fakeDagger->activeSelf());
}

TEST(Dagger, VanishesAfterItsLifetimeWhenItMeetsNobody) {
    SkillWorld world;
    Runner* thrower = world.Spawn(MT::Thrower2, {0.0f, 0.0f, 5.0f});
    Dagger* dagger = static_cast<ThrowerModel*>(thrower->GetModel())->dagger.get();
    // The distance check below rests on these two authored values: 30 units per second for 1.5 s
    // gives 45 units. Its tolerance of 0.7 and the 0.02 s on the time each leave room for one
    // frame.
    ASSERT_FLOAT_EQ(dagger->speed, 30.0f);
    ASSERT_FLOAT_EQ(dagger->lifeTime, 1.5f);
    thrower->TransitionToState("skill");
    ASSERT_TRUE(world.RunUntil([&] { return dagger->node()->activeSelf(); }, 1.0f));
    const glm::vec3 start = dagger->node()->position();
    const double thrown = world.engine.time();

    ASSERT_TRUE(world.RunUntil([&] { return !dagger->node()->activeSelf(); }, 3.0f));
    EXPECT_NEAR(world.engine.time() - thrown, 1.5, 0.02);
    EXPECT_NEAR(dagger->node()->position().z - start.z, 45.0f, 0.7f);
}

TEST(Dagger, IsSpentOnARunnerItCannotHit) {
    SkillWorld world;
    world.startLine->node()->SetPosition({0.0f, 0.0f, 10.0f});
    Runner* thrower = world.Spawn(MT::Thrower1, {0.0f, 0.0f, 0.0f});
    Runner* waiting = world.Spawn(MT::Common1, {0.0f, 0.0f, 6.0f});  // behind the line
    Runner* crossed = world.Spawn(MT::Common1, {0.0f, 0.0f, 14.0f});
    Dagger* dagger = static_cast<ThrowerModel*>(thrower->GetModel())->dagger.get();
    thrower->TransitionToState("skill");
    ASSERT_TRUE(world.RunUntil([&] { return dagger->node()->activeSelf(); }, 1.0f));
    ASSERT_TRUE(world.RunUntil([&] { return !dagger->node()->activeSelf(); }, 1.0f));

    // The dagger ended at the waiting runner at z = 6, well short of the one at z = 14. Being
    // behind the line spares a runner the fall, but the dagger is still used up, with its effect
    // and sound.
    EXPECT_LT(dagger->node()->position().z, 7.0f);
    EXPECT_TRUE(waiting->IsInState("idle"));
    EXPECT_TRUE(crossed->IsInState("idle"));
    EXPECT_TRUE(dagger->hitVFX->IsPlaying());
    EXPECT_EQ(world.SoundCount("sfx_dagger_collide"), 1);
}

TEST(Sprint, RaisesTheSpeedForItsDurationAndDoesNotStack) {
    SkillWorld world;
    Runner* runner = world.Spawn(MT::Runner1, {0.0f, 0.0f, 5.0f});
    auto* model = static_cast<RunnerModel*>(runner->GetModel());
    const float base = model->speed;
    const float fast = base + model->additionalSpeed;
    const int frames = static_cast<int>(std::lround(model->skillDuration * 60.0f));
    ASSERT_TRUE(runner->IsSkillUsable());

    runner->OnUseSkill();
    EXPECT_FLOAT_EQ(model->speed, fast);
    EXPECT_FALSE(runner->IsSkillUsable());
    // Unlike the throw and the slash, a sprint needs no skill state; the runner stays in the one
    // it was in.
    EXPECT_TRUE(runner->IsInState("idle"));
    EXPECT_EQ(world.SoundCount("sfx_charge"), 1);

    // A second sprint during the first restarts the clock from the base speed.
    world.engine.RunFrames(frames / 2);
    model->OnSprint();
    EXPECT_FLOAT_EQ(model->speed, fast);
    // With a 2 s skill, frames would be 120: the restart comes at frame 60 and this check at 60 +
    // 118 = 178, well past the first sprint's end. A first timer left running would already have
    // lowered the speed. Four more frames then cross the new end at 180, with two frames of slack
    // on each side.
    world.engine.RunFrames(frames - 2);
    EXPECT_FLOAT_EQ(model->speed, fast);
    world.engine.RunFrames(4);
    EXPECT_FLOAT_EQ(model->speed, base);
    EXPECT_FALSE(model->onSkill);
}

TEST(Shield, BlocksTheFirstHitThenTheTankRunsFasterAndFallsAtTheSecond) {
    SkillWorld world;
    Runner* tank = world.Spawn(MT::Tank1, {0.0f, 0.0f, 5.0f});
    auto* model = static_cast<TankModel*>(tank->GetModel());
    Shield* shield = model->shield.get();
    const float base = model->speed;
    const float carriedHeight = shield->node()->position().y;
    EXPECT_FALSE(tank->IsSkillUsable());  // passive: not for the HUD
    EXPECT_FALSE(shield->collider->enabled());

    // For this passive skill the hit itself is the trigger: while the shield is still carried,
    // OnTakeAttack leads to the skill state instead of the fall.
    tank->OnTakeAttack({0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(tank->IsInState("skill"));
    EXPECT_FALSE(tank->GetCurrentSkill()->isUsable);
    EXPECT_EQ(shield->node()->parent(), nullptr);
    EXPECT_FALSE(shield->rigidbody->isKinematic());
    EXPECT_TRUE(shield->collider->enabled());
    EXPECT_FLOAT_EQ(model->speed, base + 1.0f);
    EXPECT_EQ(world.SoundCount("sfx_block"), 1);

    ASSERT_TRUE(world.RunUntil([&] { return tank->IsInState("idle"); }, 1.0f));
    // The shield drops, then settles where it lies.
    ASSERT_TRUE(world.RunUntil([&] { return !shield->isFalling; }, 1.5f));
    EXPECT_LT(shield->node()->position().y, carriedHeight - 0.3f);
    // Once settled, the shield is frozen and its collider is off, so it no longer blocks anything
    // on the course.
    EXPECT_TRUE(shield->rigidbody->isKinematic());
    EXPECT_FALSE(shield->collider->enabled());

    tank->OnTakeAttack({0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(tank->IsInState("fall"));
    EXPECT_FLOAT_EQ(model->speed, base + 1.0f);
}

TEST(Slash, OpensItsVolumeForTheSlideAndKnocksDownWhoItSweeps) {
    SkillWorld world;
    Runner* swordman = world.Spawn(MT::Swordman1, {0.0f, 0.0f, 2.0f});
    Runner* victim = world.Spawn(MT::Common1, {0.0f, 0.0f, 5.0f});
    auto* model = static_cast<SlashModel*>(swordman->GetModel());
    sf::Node* volume = model->attacker->node();
    ASSERT_TRUE(swordman->IsSkillUsable());

    swordman->TransitionToState("skill");
    EXPECT_EQ(world.SoundCount("sfx_attack_dash"), 1);
    // Entering the state plays the sound at once but leaves the volume closed. Opening must
    // therefore be awaited before closing; a wait for the closed volume alone would succeed
    // immediately.
    EXPECT_FALSE(volume->activeSelf());
    ASSERT_TRUE(world.RunUntil([&] { return volume->activeSelf(); }, 0.5f));
    ASSERT_TRUE(world.RunUntil([&] { return !volume->activeSelf(); }, 1.0f));
    EXPECT_TRUE(victim->IsInState("fall"));
    EXPECT_TRUE(model->hitVFX->IsPlaying());
    EXPECT_EQ(world.SoundCount("sfx_attack_collide"), 1);
    EXPECT_FALSE(swordman->IsInState("fall"));
    // The slide carries the runner forward; its end hands the runner back.
    EXPECT_GT(swordman->GetPosition().z, 4.0f);
    ASSERT_TRUE(world.RunUntil([&] { return swordman->IsInState("idle"); }, 1.0f));
    EXPECT_FALSE(swordman->IsSkillUsable());
}

TEST(Slash, ClosesItsVolumeWhenTheSlideIsCutShort) {
    SkillWorld world;
    Runner* swordman = world.Spawn(MT::Swordman2, {0.0f, 0.0f, 2.0f});
    sf::Node* volume = static_cast<SlashModel*>(swordman->GetModel())->attacker->node();
    swordman->TransitionToState("skill");
    ASSERT_TRUE(world.RunUntil([&] { return volume->activeSelf(); }, 0.5f));
    // No frame runs between this hit and the checks, so the volume has to close as part of the
    // change of state, not at a later point of the slide.
    swordman->OnTakeAttack({0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(swordman->IsInState("fall"));
    EXPECT_FALSE(volume->activeSelf());
}

/// One runner with its melee volume open in front of others.
class AttackWindow : public ::testing::Test {
protected:
    void SetUp() override {
        attacker = world.Spawn(MT::Common2, {0.0f, 0.0f, 5.0f});
        volume = attacker->attacker.get();
        volume->onAttack.AddListener([this](const glm::vec3& p) { hits.push_back(p); });
    }
    // Contacts come from physics steps, so a change to a volume, collider or position needs some
    // frames before a check can see its effect.
    void Steps(int frames = 4) { world.engine.RunFrames(frames); }

    SkillWorld world;
    Runner* attacker = nullptr;
    Attacker* volume = nullptr;
    std::vector<glm::vec3> hits;
};

TEST_F(AttackWindow, KnocksDownEveryTargetableRunnerOnceAndNeverItsOwn) {
    std::vector<Runner*> victims;
    // The volume reaches 1.5 units to either side and from 0.2 to 2.2 units ahead. From z = 5 that
    // covers z = 5.2 to 7.2, which takes in all three victims.
    for (float x : {-1.0f, 0.0f, 1.0f})
        victims.push_back(world.Spawn(MT::Common1, {x, 0.0f, 6.0f}));
    Steps();
    attacker->OnStartAttack();
    Steps();

    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(volume->attacked.size(), 3u);
    // The physics may pair the volume with its own body too; that touch counts for nothing.
    volume->OnTriggerEnter(*attacker->GetModel()->selfCollider);
    EXPECT_EQ(hits.size(), 3u);
    EXPECT_TRUE(attacker->IsInState("idle"));
    for (size_t i = 0; i < victims.size(); ++i) {
        Runner* v = victims[i];
        EXPECT_TRUE(v->IsInState("fall")) << i;
        // Each falls away from the blow; the hit point is its centre.
        const glm::vec3 away = Flat(v->GetPosition() - attacker->GetPosition());
        EXPECT_GT(glm::dot(v->GetModel()->node()->forward(), away), 0.98f) << i;
    }

    // A second touch in the same window counts for nothing, even on a runner up again.
    Runner* again = victims[1];
    again->TransitionToState("idle");
    // Switching the collider off and on ends the contact and makes a new one, so the volume is
    // entered again within the same window. The record of runners already attacked has to filter
    // it out.
    again->GetModel()->selfCollider->SetEnabled(false);
    Steps();
    again->GetModel()->selfCollider->SetEnabled(true);
    Steps();
    EXPECT_EQ(hits.size(), 3u);
    EXPECT_TRUE(again->IsInState("idle"));

    // The next window may hit it again.
    attacker->OnFinishAttack();
    Steps();
    attacker->OnStartAttack();
    Steps();
    // 3 + 1 = 4: the new window counts the runner that was up again, while the two left fallen add
    // no hit.
    EXPECT_EQ(hits.size(), 4u);
    EXPECT_TRUE(again->IsInState("fall"));
}

TEST_F(AttackWindow, SparesARunnerBehindTheStartLineUntilItHasCrossed) {
    // The line cuts through the volume, which spans z = 5.2 to 7.2, so a runner can be inside it
    // on either side: 6.0 is still behind the line, 6.8 is past it.
    world.startLine->node()->SetPosition({0.0f, 0.0f, 6.5f});
    Runner* waiting = world.Spawn(MT::Common1, {0.0f, 0.0f, 6.0f});
    Steps();
    attacker->OnStartAttack();
    Steps();
    EXPECT_TRUE(waiting->IsInState("idle"));
    // A spared runner must not be recorded as attacked; otherwise the same window would ignore it
    // after it has crossed.
    EXPECT_TRUE(volume->attacked.empty());
    EXPECT_TRUE(hits.empty());

    // Out of the volume, then back in past the line, while the same window is open.
    sf::PhysicsWorld& physics = *world.engine.GetSystem<sf::PhysicsWorld>();
    const sf::Collider& body = *waiting->GetModel()->selfCollider;
    const sf::Collider& area = *volume->node()->GetComponent<sf::Collider>();
    SkillWorld::Place(*waiting, {0.0f, 0.0f, 20.0f});
    // The old contact has to end before the runner is put back; if it lasted, the return would be
    // no new entry into the volume.
    ASSERT_TRUE(world.RunUntil([&] { return !physics.IsTouching(body, area); }, 1.0f));
    SkillWorld::Place(*waiting, {0.0f, 0.0f, 6.8f});
    Steps();
    EXPECT_TRUE(waiting->IsInState("fall"));
    EXPECT_EQ(hits.size(), 1u);
}

}  // namespace
