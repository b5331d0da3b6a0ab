/*
 * Runs the dragon's turn against real physics and a roster of plain runners, from the look at the
 * field through the wind-up and the shots to the bursts and the return to idle. A test stands
 * runners with Place, then calls StartFire for a whole turn or Shoot for a single fireball. Where
 * shots matter, frames must be stepped through DragonRig's own Frame, RunFor or RunUntil, because
 * these note in shots which fireballs have just left. The pools lend out fireballs and bursts and
 * get them back when they are done.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "match/ActorManager.h"
#include "match/Dragon.h"
#include "match/Fireball.h"
#include "match/Goal.h"
#include "match/MatchWorld.h"
#include "match/StartLine.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "runners/Actor.h"
#include "runners/Model.h"
#include "runners/states/IdleState.h"
#include "toolkit/Pooler.h"
#include "toolkit/SceneObjectPooler.h"
#include "toolkit/VTXGrid.h"

namespace {

using ModelType = ModelDatabase::ModelType;

/// Runs routines for the tests.
class Host : public sf::Component {
public:
    SF_COMPONENT(Host)
};

/// A runner with nothing but the shared states and a place to stand.
class Runner : public Actor {
public:
    SF_COMPONENT(Runner)
    void InitialzeStates() override {
        Actor::InitialzeStates();
        AddState(std::make_unique<IdleState>(this));
    }
};

constexpr float kFrame = 1.0f / 60.0f;

/// One shot seen leaving the dragon.
struct Shot {
    double time;
    Actor* target;
};

/// A course with real physics, a start line at z 0, the goal from z 95, the dragon cloned from
/// its template and a roster of plain runners already placed on the start grid.
class DragonRig {
public:
    explicit DragonRig(int runnerCount, glm::vec3 dragonAt = {0, 8, 118}) {
        sf::Engine& e = world.engine;
        e.AddSystem<sf::PhysicsWorld>();
        // Made active before the nodes below are created, so that they land in the course scene.
        e.SetActiveScene(e.CreateScene("Course"));
        // Its top lies at y 0, the height at which the tests stand the runners.
        Box("Ground", {0, -0.5f, 100}, {200, 1, 600}, "Ground");

        startLine = e.CreateNode("StartLine")->AddComponent<StartLine>();
        sf::Node* goalNode = e.CreateNode("Goal");
        goalNode->SetPosition({0, 0, 100});
        goal = goalNode->AddComponent<Goal>();
        goal->width = 30;
        goal->height = 10;
        sf::Node* gridNode = e.CreateNode("StartGrid");
        gridNode->SetPosition({0, 0, -6});
        gridNode->SetLocalEulerAngles({90, 0, 0});
        auto* grid = gridNode->AddComponent<Veltrix::VTXGrid>();
        // Five by four gives 20 cells, the largest runnerCount that can be placed; runners beyond
        // that would stay on the waiting list.
        grid->row = 5;
        grid->column = 4;
        grid->cellWidth = grid->cellHeight = 2.5f;
        grid->SetDefaultGroupName("Start");
        host = e.CreateNode("Host")->AddComponent<Host>();

        actors = std::make_unique<ActorManager>(nullptr, grid, startLine, goal, "Course");
        for (int i = 0; i < runnerCount; ++i) {
            Actor* actor = e.CreateNode("Runner" + std::to_string(i))->AddComponent<Runner>();
            actors->RegisterSpawnList(actor, ModelType::Common1);
        }
        // Runners are dropped one at a time with gaps between them, so spawning takes many frames.
        const sf::RoutineHandle spawning = host->StartRoutine(actors->SpawnActors());
        while (host->IsRoutineRunning(spawning))
            e.Frame();
        // A copy, because deaths take runners out of the manager's list while the tests go on
        // addressing them by index.
        roster = actors->GetActors();

        sf::Node* dragonNode = sf::Resources::Of(e).Instantiate("Dragon/Dragon");
        dragonNode->SetPosition(dragonAt);
        dragonNode->SetLocalEulerAngles({0, 180, 0});
        dragon = dragonNode->GetComponent<Dragon>();
        // Comes after the spawning, so that the roster is complete when the pools are sized to it.
        dragon->Init(actors.get(), 3.5f, 2.0f);
        e.Frame();
    }

    sf::Node* Box(const std::string& name, glm::vec3 at, glm::vec3 size, const char* layer) {
        sf::Node* n = world.engine.CreateNode(name);
        n->SetLayer(sf::LayerMask::NameToLayer(layer));
        n->SetPosition(at);
        n->AddComponent<sf::BoxCollider>()->SetSize(size);
        return n;
    }
    /// Stands the runner's body at `at`, moving (not frozen) unless told.
    void Place(Actor* actor, glm::vec3 at, bool frozen = false) {
        actor->GetModel()->node()->SetPosition(at);
        // The dragon goes by this flag: an unfrozen runner counts as moving even while it stands
        // still.
        actor->Freeze(frozen);
    }
    /// A point on the line from the dragon's mouth through the runner's centre: 0 is the
    /// mouth, 1 the runner, beyond 1 behind the runner.
    glm::vec3 OnSightLine(Actor* actor, float t) const {
        const glm::vec3 from = dragon->firePosition->position();
        return from + (actor->GetModel()->GetCenterPosition() - from) * t;
    }

    const Veltrix::Pooler<Fireball>::Copies& Fireballs() const {
        return dragon->GetFireballPool()->CopiesOf(dragon->GetFireballOrigin());
    }
    int FireballsInFlight() const {
        int n = 0;
        for (const auto& f : Fireballs())
            n += f->node()->activeSelf();
        return n;
    }
    std::vector<sf::Node*> ActiveExplosions() const {
        std::vector<sf::Node*> out;
        for (const auto& x : dragon->GetExplosionPool()->CopiesOf(dragon->GetExplosionOrigin()))
            if (x->activeSelf())
                out.push_back(x.get());
        return out;
    }
    /// One frame, noting every fireball that left the dragon in it.
    void Frame() {
        world.engine.Frame();
        // A fireball that is activated now but was not after the previous frame has just been
        // shot. inFlight starts at false for a fireball seen for the first time, and the flag must
        // be updated after the comparison.
        for (const auto& f : Fireballs()) {
            bool& flying = inFlight[f.get()];
            if (f->IsActivated() && !flying)
                shots.push_back({world.engine.time(), f->GetTarget()});
            flying = f->IsActivated();
        }
    }
    void RunFor(double seconds) {
        const double end = world.engine.time() + seconds;
        // The small margin keeps accumulated rounding from costing an extra frame.
        while (world.engine.time() < end - 1e-9)
            Frame();
    }
    template <class F>
    bool RunUntil(F&& done, double limit) {
        const double end = world.engine.time() + limit;
        // The condition is tested before the first frame, so one that already holds costs no time.
        while (!done()) {
            if (world.engine.time() > end)
                return false;
            Frame();
        }
        return true;
    }
    /// Runs the rest of the dragon's turn; true if it ended within the limit.
    bool FinishTurn(double limit = 20.0) {
        return RunUntil([&] { return !dragon->IsFiring(); }, limit);
    }
    int RoarCount() const { return dragon->roar->playCount(); }

    // Declared first and so destroyed last, after actors, which was given nodes of its scene.
    matchtest::MatchWorld world;
    Host* host = nullptr;
    StartLine* startLine = nullptr;
    Goal* goal = nullptr;
    std::unique_ptr<ActorManager> actors;
    std::vector<Actor*> roster;
    Dragon* dragon = nullptr;
    std::vector<Shot> shots;
    std::map<const Fireball*, bool> inFlight;
};

bool Dead(const Actor* actor) {
    return actor->IsInState("death");
}

TEST(Dragon, TargetsOnlyVisibleMoversOnTheCourse) {
    DragonRig rig(6);
    // The mask has a single bit, that of the Obstacle layer.
    EXPECT_EQ(rig.dragon->GetObstacleLayerMask(), 1u << sf::LayerMask::NameToLayer("Obstacle"));
    const std::vector<Actor*>& r = rig.roster;
    // r[0] is the one runner that should be shot. The others are each set up to be passed over:
    // not moving, with an obstacle on the sight line, behind the start line or at the goal.
    rig.Place(r[0], {-8, 0, 20});
    rig.Place(r[1], {-4, 0, 20}, /*frozen=*/true);
    rig.Place(r[2], {0, 0, 20});
    rig.Place(r[3], {4, 0, 20});
    rig.Place(r[4], {8, 0, -3});   // still behind the start line
    rig.Place(r[5], {12, 0, 97});  // at the goal
    // Only the obstacle layer hides: a box of another layer on the sight line does not.
    rig.Box("Crate", rig.OnSightLine(r[0], 0.5f), {2, 2, 2}, "Default");
    rig.Box("Rock", rig.OnSightLine(r[2], 0.5f), {2, 2, 2}, "Obstacle");
    // At 1.1 the rock stands past the runner on the extended sight line, and r[3] is still
    // expected among the others.
    rig.Box("RockBehind", rig.OnSightLine(r[3], 1.1f), {1, 1, 1}, "Obstacle");
    // Lets the new positions and boxes take effect before the dragon looks.
    rig.Frame();

    // The roster is split into targets and others within this call; both keep roster order.
    rig.dragon->StartFire();
    ASSERT_EQ(rig.dragon->GetTargets().size(), 1u);
    EXPECT_EQ(rig.dragon->GetTargets()[0].get(), r[0]);
    std::vector<Actor*> others;
    for (const auto& a : rig.dragon->GetOthers())
        others.push_back(a.get());
    EXPECT_EQ(others, (std::vector<Actor*>{r[1], r[2], r[3], r[4], r[5]}));

    ASSERT_TRUE(rig.FinishTurn());
    EXPECT_TRUE(Dead(r[0]));
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(Dead(r[i])) << i;
    EXPECT_EQ(rig.shots.size(), 1u);
}

TEST(Dragon, PicksUpAMoverAtTheNextLookAndShootsItEvenIfItStopsAgain) {
    DragonRig rig(1);
    Actor* runner = rig.roster[0];
    rig.Place(runner, {0, 0, 20}, /*frozen=*/true);
    rig.dragon->StartFire();
    EXPECT_TRUE(rig.dragon->GetTargets().empty());
    // With nobody to shoot the dragon stays in check and looks again at intervals.
    rig.RunFor(0.5);
    ASSERT_TRUE(rig.dragon->IsInState("check"));

    runner->Freeze(false);
    const double movedAt = rig.world.engine.time();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.dragon->IsInState("fire"); }, 1.0));
    // The change is seen at the next look, at most one interval away, with a frame of slack
    // because looks happen on frames.
    EXPECT_LE(rig.world.engine.time() - movedAt, Dragon::MOVING_CHECK_INTERVAL + kFrame + 1e-4);
    runner->Freeze(true);  // too late: the dragon does not look at its targets again

    ASSERT_TRUE(rig.FinishTurn());
    EXPECT_TRUE(Dead(runner));
    EXPECT_TRUE(rig.dragon->IsInState("idle"));
}

TEST(Dragon, ShootsItsTargetsOneByOneInRosterOrderAfterTheWindUp) {
    DragonRig rig(5);
    for (int i = 0; i < 5; ++i)
        rig.Place(rig.roster[i], {-8.0f + 4.0f * i, 0, 20});
    sf::Animator* animator = rig.dragon->node()->GetComponent<sf::Animator>();
    EXPECT_TRUE(animator->IsInState("FlyIdle"));

    rig.dragon->StartFire();
    EXPECT_EQ(rig.dragon->GetTargets().size(), 5u);
    EXPECT_TRUE(rig.dragon->IsFiring());
    // The targets are chosen in StartFire, but the fire state is entered a frame later.
    rig.Frame();
    ASSERT_TRUE(rig.dragon->IsInState("fire"));
    const double fireAt = rig.world.engine.time();
    EXPECT_TRUE(animator->IsInState("FlyFireBreathAttack-Start"));
    EXPECT_EQ(rig.RoarCount(), 0);

    // Firing from the start of the turn until the dragon has rested for a frame.
    auto* breath = rig.dragon->firePosition->GetComponent<sf::ParticleSystem>();
    bool breathing = false;
    while (!rig.dragon->IsInState("idle")) {
        ASSERT_TRUE(rig.dragon->IsFiring());
        // The roar marks the end of the wind-up. breathing makes this block run once, in the first
        // frame where the count is 1, when no fireball has left yet.
        if (!breathing && rig.RoarCount() == 1) {  // the wind-up has just ended
            breathing = true;
            EXPECT_TRUE(animator->IsInState("FlyFireBreathAttack-Middle"));
            EXPECT_TRUE(breath->IsPlaying());
            EXPECT_TRUE(rig.shots.empty());
        }
        rig.Frame();
        // Ends the test if the dragon hangs in its turn.
        ASSERT_LT(rig.world.engine.time(), fireAt + 20.0);
    }
    EXPECT_TRUE(rig.dragon->IsFiring());
    rig.Frame();
    EXPECT_FALSE(rig.dragon->IsFiring());

    ASSERT_EQ(rig.shots.size(), 5u);
    EXPECT_GE(rig.shots[0].time - fireAt, 1.0 - 1e-4);  // the wind-up clip
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rig.shots[i].target, rig.roster[i]) << i;
        EXPECT_TRUE(Dead(rig.roster[i])) << i;
        if (i > 0) {
            const double gap = rig.shots[i].time - rig.shots[i - 1].time;
            // The delay between shots lies between the two constants; a shot leaves on a frame, so
            // up to one frame is added.
            EXPECT_GE(gap, Dragon::MIN_FIRE_DELAY - 1e-4) << i;
            EXPECT_LE(gap, Dragon::MAX_FIRE_DELAY + kFrame + 1e-4) << i;
        }
    }
    EXPECT_TRUE(breathing);
    EXPECT_EQ(rig.RoarCount(), 1);
    // The pool's first 8 copies cover five shots, so none was added.
    EXPECT_EQ(rig.Fireballs().size(), 8u);
    EXPECT_EQ(rig.FireballsInFlight(), 0);
}

TEST(Dragon, PoolsHoldAShotPerRunnerSoFiringAtTheWholeFieldMakesNone) {
    // Far enough away that the first fireball is still on its way when the ninth leaves. The
    // pools are made with 8 copies each and topped up to the field of 9 once it is known.
    DragonRig rig(9, {0, 8, 400});
    for (int i = 0; i < 9; ++i)
        rig.Place(rig.roster[i], {-12.0f + 3.0f * i, 0, 20});
    EXPECT_EQ(rig.Fireballs().size(), 9u);
    const Veltrix::SceneObjectPooler& explosions = *rig.dragon->GetExplosionPool();
    EXPECT_EQ(explosions.CopiesOf(rig.dragon->GetExplosionOrigin()).size(), 9u);
    EXPECT_EQ(
        rig.dragon->GetFireballPool()->HolderOf(rig.dragon->GetFireballOrigin())->scene()->name(),
        "Course");

    rig.dragon->StartFire();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.shots.size() == 9; }, 10.0));
    // All nine are lent out at once, one for each runner in the field, and the pool has still not
    // grown.
    EXPECT_EQ(rig.FireballsInFlight(), 9);
    EXPECT_EQ(rig.Fireballs().size(), 9u);

    ASSERT_TRUE(rig.RunUntil([&] { return rig.FireballsInFlight() == 0; }, 15.0));
    for (Actor* a : rig.roster)
        EXPECT_TRUE(Dead(a));
    EXPECT_EQ(rig.Fireballs().size(), 9u);
    EXPECT_EQ(explosions.CopiesOf(rig.dragon->GetExplosionOrigin()).size(), 9u);
}

TEST(Fireball, KillsOnArrivalBurstsThereAndFreesItself) {
    DragonRig rig(1);
    Actor* runner = rig.roster[0];
    rig.Place(runner, {3, 0, 40});
    int deaths = 0;
    runner->ondeath.AddListener([&](Actor*) { ++deaths; });

    // Fires one ball directly, without the look and wind-up of a turn.
    rig.dragon->Shoot(runner);
    ASSERT_EQ(rig.FireballsInFlight(), 1);
    Fireball* fireball = rig.Fireballs()[0].get();
    const glm::vec3 start = fireball->node()->position();
    EXPECT_EQ(start, rig.dragon->firePosition->position());
    // A positive dot product means the fireball faces towards the runner's side, not that it aims
    // exactly.
    EXPECT_GT(glm::dot(fireball->node()->forward(), runner->node()->position() - start), 0.0f);

    rig.RunFor(0.1);
    const glm::vec3 flying = fireball->node()->position();
    const sf::PhysicsWorld& physics = *rig.world.engine.GetSystem<sf::PhysicsWorld>();
    // The fireball moves in physics steps, so its path is checked against the steps taken and not
    // the time passed, which need not match: the distance is speed times the fixed step times the
    // number of steps.
    const uint64_t stepsBefore = physics.stepCount();
    rig.RunFor(0.4);
    const float steps = static_cast<float>(physics.stepCount() - stepsBefore);
    EXPECT_NEAR(glm::distance(fireball->node()->position(), flying),
                fireball->speed * rig.world.engine.fixedDeltaTime() * steps, 1e-3f);

    ASSERT_TRUE(rig.RunUntil([&] { return !fireball->node()->activeSelf(); }, 5.0));
    EXPECT_TRUE(Dead(runner));
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(fireball->IsActivated());
    EXPECT_EQ(fireball->GetTarget(), nullptr);
    // A listener left behind would be called again on the fireball's next flight.
    EXPECT_EQ(fireball->onCollide.ListenerCount(), 0u);
    const std::vector<sf::Node*> bursts = rig.ActiveExplosions();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->position(), runner->node()->position());
    // The burst frees itself once played out.
    EXPECT_TRUE(rig.RunUntil([&] { return rig.ActiveExplosions().empty(); }, 2.0));
}

TEST(Fireball, ATargetDeactivatedInFlightFreesItWithoutAKill) {
    DragonRig rig(1);
    Actor* runner = rig.roster[0];
    rig.Place(runner, {0, 0, 20});
    rig.dragon->Shoot(runner);
    Fireball* fireball = rig.Fireballs()[0].get();
    // Long enough to be under way, too short to arrive.
    rig.RunFor(0.5);
    ASSERT_TRUE(fireball->IsActivated());

    // The body goes, not the runner: it must not count as dead afterwards.
    runner->GetModel()->node()->SetActive(false);
    rig.RunFor(0.05);
    EXPECT_FALSE(fireball->node()->activeSelf());
    EXPECT_FALSE(fireball->IsActivated());
    EXPECT_FALSE(Dead(runner));
    EXPECT_TRUE(rig.ActiveExplosions().empty());

    // The freed fireball is the one the next shot takes.
    runner->GetModel()->node()->SetActive(true);
    rig.dragon->Shoot(runner);
    EXPECT_TRUE(fireball->IsActivated());
    // Still the first 8, so the freed copy was reused.
    EXPECT_EQ(rig.Fireballs().size(), 8u);
}

TEST(Dragon, GoingIdleDropsTheTurnAtOnce) {
    struct Case {
        const char* when;
        size_t shotsBefore;
    };
    // With 0 shots the wait ends as soon as the fire state is entered; with 1 it ends when the
    // first fireball has left, with two runners still to come.
    for (const Case c : {Case{"during the wind-up", 0}, Case{"in the middle of the burst", 1}}) {
        SCOPED_TRACE(c.when);
        // A new course per case, as the second must start with three living runners.
        DragonRig rig(3);
        for (int i = 0; i < 3; ++i)
            rig.Place(rig.roster[i], {-4.0f + 4.0f * i, 0, 20});
        rig.dragon->StartFire();
        ASSERT_TRUE(rig.RunUntil(
            [&] { return rig.dragon->IsInState("fire") && rig.shots.size() == c.shotsBefore; },
            5.0));
        // 0 during the wind-up, 1 in the burst; it must not rise once the turn is dropped.
        const int roars = rig.RoarCount();

        rig.dragon->TransitionToState("idle");
        EXPECT_TRUE(rig.dragon->IsInState("idle"));
        rig.Frame();
        EXPECT_FALSE(rig.dragon->IsFiring());
        // Time for the fireball in flight to land and for a shot still due to show up.
        rig.RunFor(6.0);
        EXPECT_TRUE(rig.dragon->IsInState("idle"));
        EXPECT_FALSE(rig.dragon->IsFiring());
        EXPECT_EQ(rig.shots.size(), c.shotsBefore);
        EXPECT_EQ(rig.RoarCount(), roars);
        // A fireball already on its way still arrives; nobody else is shot.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Dead(rig.roster[i]), i < c.shotsBefore) << i;
    }
}

}  // namespace
