/*
 * Runs the AI runner's side of a match: reacting to the light, choosing whom to chase and judging
 * whether that runner is still worth chasing or can be hit. InitializeAI scales the tuning and
 * supplies the roster that SearchTarget walks, so until it has run no target is found.
 * SearchTarget leaves its choice in target, which the sight and attack tests then read. TryMove
 * and TryStop start delayed routines that change run.isFrozen together with the animation speed,
 * and the states registered here take over from there.
 */
#include "runners/Enemy.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/norm.hpp>

#include "match/ActorManager.h"
#include "match/Goal.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "runners/Player.h"
#include "runners/skills/Skill.h"
#include "runners/states/ChaseState.h"
#include "runners/states/IdleState.h"
#include "runners/states/OnwardState.h"
#include "runners/states/StandupState.h"

namespace {
constexpr float kMaxAttackAngle = 30.0f;  ///< degrees to the right of straight ahead
}

void Enemy::Init(Ingame* ingame, Skill* skill, Goal* goal, StartLine* startLine, Model* model,
                 const glm::vec3& initPosition) {
    // The base set-up comes first. The two callbacks then send the runner back to "onward" after
    // standing up or attacking, where Player goes to "idle".
    Actor::Init(ingame, skill, goal, startLine, model, initPosition);
    this->ingame = ingame;
    RegisterLastEvent("standup", TransitionCallback("onward"));
    RegisterLastEvent("attack", TransitionCallback("onward"));
}

void Enemy::InitialzeStates() {
    Actor::InitialzeStates();
    AddState(std::make_unique<IdleState>(this));
    AddState(std::make_unique<ChaseState>(this));
    AddState(std::make_unique<OnwardState>(this));
    AddState(std::make_unique<StandupState>(this));
}

void Enemy::OnFinishAction() {
    TransitionToState("onward");
}

void Enemy::InitializeAI(ActorManager* actorManager, float aggresionMult, float reactionDelayMult,
                         float persistence, float forceFollowPlayerChance) {
    roster.actorManager = actorManager;
    // The results are written over the tuning fields, so a second call would scale values that are
    // already scaled. A factor of 1 changes nothing. With aggresionMult 1.5 the chance goes from
    // 0.2 to 0.3 and the check interval from 2.0 to 1.9 s.
    chaseChance = chaseChance * aggresionMult * DIFFICULTY_TO_CHASE_CHANCE_MULT;
    chaseCheckInterval -= (aggresionMult - 1.0f) * DIFFICULTY_TO_CHASE_CHECK_INTERVAL_DECREMENT;
    // Persistence shifts these limits by a fixed step instead of multiplying them: at 2 the start
    // distance goes from 6.5 to 8 units, the duration from 3.5 to 4.5 s and the finish distance
    // from 10 to 11. Below 1 they shrink.
    maxChaseStartDistance += (persistence - 1.0f) * DIFFICULTY_TO_CHASE_START_DISTANCE_INCREMENT;
    maxChaseDuration += (persistence - 1.0f) * DIFFICULTY_TO_CHASE_DURATION_INCREMENT;
    maxChaseFinishDistance += (persistence - 1.0f) * DIFFICULTY_TO_CHASE_FINISH_DISTANCE_INCREMENT;
    const float stopMult = reactionDelayMult * DIFFICULTY_TO_STOP_DELAY_MULT;
    maxStopDelay *= stopMult;
    minStopDelay *= stopMult;
    const float moveMult = reactionDelayMult * DIFFICULTY_TO_MOVE_DELAY_MULT;
    maxMoveDelay *= moveMult;
    minMoveDelay *= moveMult;
    this->forceFollowPlayerChance = forceFollowPlayerChance;
}

void Enemy::TryMove() {
    if (IsInState("death") || IsInState("goal"))
        return;
    StartRoutine(WaitAndMove());
}

void Enemy::TryStop() {
    if (IsInState("death") || IsInState("goal"))
        return;
    StartRoutine(WaitAndStop());
}

void Enemy::MakeReactions(std::vector<sf::Routine>& out) {
    out.push_back(WaitAndMove());
    out.push_back(WaitAndStop());
}

sf::Routine Enemy::WaitAndMove() {
    co_await sf::WaitForSeconds(engine().random().Range(minMoveDelay, maxMoveDelay));
    // The state is tested again because the runner may have died during the wait. Any other state
    // is thawed where it is, and "idle" also needs a push to "onward" to start running.
    if (IsInState("death"))
        co_return;
    run.isFrozen = false;
    SetAnimationSpeed(1.0f);
    if (IsInState("idle"))
        TransitionToState("onward");
}

sf::Routine Enemy::WaitAndStop() {
    co_await sf::WaitForSeconds(engine().random().Range(minStopDelay, maxStopDelay));
    // Checks once a frame after the delay, so a runner that is falling or attacking is frozen on
    // the first frame it has left that state instead of in the middle of it. Death ends the wait.
    while (true) {
        if (IsStoppable()) {
            run.isFrozen = true;
            SetAnimationSpeed(0.0f);
            Stop();
            co_return;
        }
        if (IsInState("death") || IsInState("goal"))
            co_return;
        co_await sf::NextFrame{};
    }
}

bool Enemy::IsStoppable() const {
    return !IsInState("death") && !IsInState("fall") && !IsInState("attack");
}

glm::vec3 Enemy::GetGoal() const {
    const Goal* g = goal.get();
    // Without a goal the runner's own position is returned, so a caller gets a destination that
    // asks for no movement.
    return g ? g->GetRandomPoint() : GetPosition();
}

float Enemy::GetRandomGoalCheckTime() const {
    return engine().random().Range(minGoalCheckTime, maxGoalCheckTime);
}

bool Enemy::SearchTarget() {
    // The old target is dropped first, so a search that finds nobody leaves none behind.
    target = nullptr;
    if (!roster.actorManager)
        return false;
    const glm::vec3 position = GetPosition();
    const float ownDistanceToGoal = GetDistanceToGoal();
    // Distances are compared squared to avoid square roots: 6.5 units becomes 42.25.
    const float maxDistance2 = maxChaseStartDistance * maxChaseStartDistance;
    float targetDistance2 = 0.0f;
    for (Actor* other : roster.actorManager->GetActors()) {
        if (other == this || !other->IsTargetable())
            continue;
        // The forced pick is rolled per candidate, before any distance test.
        if (engine().random().Value() <= forceFollowPlayerChance) {
            // A forced pick ends the search at once and replaces any nearer runner found so far.
            // With no match or player the result is no target and false, not a fallback to the
            // others. As each candidate has its own roll, a chance of 0.1 over three candidates
            // comes to about 27%.
            Ingame* match = ingame.get();
            target = match ? static_cast<Actor*>(match->GetPlayer()) : nullptr;
            return target.get() != nullptr;
        }
        // Runners farther from the goal than this one are behind it and are skipped; equal
        // distance still counts.
        if (other->GetDistanceToGoal() > ownDistanceToGoal)
            continue;
        const float distance2 = glm::distance2(other->GetPosition(), position);
        if (distance2 > maxDistance2)
            continue;
        // The first candidate needs the null test because targetDistance2 starts at 0. On a tie
        // the later runner in the roster wins.
        if (!target || distance2 <= targetDistance2) {
            target = other;
            targetDistance2 = distance2;
        }
    }
    return target.get() != nullptr;
}

bool Enemy::IsTargetInSight() const {
    const Actor* t = target.get();
    if (!t)
        return false;
    // A pure distance test, with no regard to facing or obstacles. By default a chase starts
    // within 6.5 units and holds to 10, so a target at the edge is not lost at once. A player
    // picked by force may already be beyond that limit.
    return glm::distance2(t->GetPosition(), GetPosition()) <=
           maxChaseFinishDistance * maxChaseFinishDistance;
}

bool Enemy::IsTargetAttackable() const {
    const Actor* t = target.get();
    if (!t)
        return false;
    const glm::vec3 d = t->GetPosition() - GetPosition();
    const float length2 = glm::length2(d);
    if (length2 > maxAttackDistance * maxAttackDistance)
        return false;
    if (length2 <= 1e-12f)
        return true;  // on the runner itself: no angle to speak of
    const glm::vec3 forward = GetForward();
    const glm::vec3 dir = d / std::sqrt(length2);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    float angle = glm::degrees(std::acos(std::clamp(glm::dot(forward, dir), -1.0f, 1.0f)));
    // The cross product supplies the side that acos loses. Facing +z, a target towards +x gives
    // +90 degrees and is refused, while one towards -x gives -90 and passes.
    if (glm::cross(forward, d).y < 0.0f)
        angle = -angle;
    return angle <= kMaxAttackAngle;
}

bool Enemy::RollSkillChance(float chance) {
    const Skill* skill = GetCurrentSkill();
    // A missing or unusable skill returns before a random number is drawn.
    if (!skill || !skill->isUsable)
        return false;
    return engine().random().Value() <= chance;
}
