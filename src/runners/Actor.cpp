/*
 * Ties a runner to its character model and drives it through a state machine keyed by string ids.
 * Init gathers the model's body, animator and animation events into `run`; later calls go through
 * those references and mostly do nothing when one is unset. Update and FixedUpdate tick the
 * machine, while Die, OnFall, Emerge and clip events ask it for another state. Position, facing
 * and movement are those of the model's node, which carries the runner's own node as a child.
 */
#include "runners/Actor.h"

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/AnimationEventController.h"
#include "match/Goal.h"
#include "match/Ingame.h"
#include "match/StartLine.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "runners/Model.h"
#include "runners/skills/Attacker.h"
#include "runners/skills/FXController.h"
#include "runners/skills/Skill.h"
#include "runners/states/AttackState.h"
#include "runners/states/DeathState.h"
#include "runners/states/EmergeState.h"
#include "runners/states/FallState.h"
#include "runners/states/GoalState.h"

Actor::Actor() = default;

Actor::~Actor() {
    // The hit volume may outlive the runner. `hitListenerOn` remembers the volume actually
    // listened to, even if `attacker` has been pointed elsewhere since.
    if (Attacker* volume = run.hitListenerOn.get())
        volume->onAttack.RemoveListener(run.hitListener);
}

void Actor::Init(Ingame* ingame, Skill* skill, Goal* goal, StartLine* startLine, Model* model,
                 const glm::vec3& initPosition) {
    // The runner's own body serves when there is no model; with one, the model's body replaces it
    // below.
    run.rigidbody = node()->GetComponent<sf::Rigidbody>();
    // The old states go only after the machine that points at them.
    run.stateMachine = std::make_unique<Veltrix::VTXStateMachine>();
    run.states.clear();
    this->ingame = ingame;
    this->goal = goal;
    this->startLine = startLine;
    run.currentModel = model;
    run.isFrozen = false;

    if (Attacker* volume = attacker.get()) {
        volume->Init(model ? model->selfCollider.get() : nullptr);
        // A second Init must not play the hit effect twice.
        if (Attacker* old = run.hitListenerOn.get())
            old->onAttack.RemoveListener(run.hitListener);
        // The listener holds a reference to the runner, so a blow that lands after the runner has
        // gone plays nothing.
        run.hitListener =
            volume->onAttack.AddListener([self = sf::Ref<Actor>(this)](glm::vec3 point) {
                if (Actor* a = self.get())
                    a->PlayHitFX(point);
            });
        run.hitListenerOn = volume;
    }

    node()->SetPosition(initPosition);
    if (model) {
        sf::Node* body = model->node();
        // The model moves to the runner's place before the runner is hung under it; from then on
        // moving the model moves both.
        body->SetPositionAndRotation(node()->position(), node()->rotation());
        node()->SetParent(body, true);
        run.rigidbody = body->GetComponent<sf::Rigidbody>();
        run.animator = model->animator;
        run.aec = model->aec;
    }

    run.currentSkill = skill;
    // The cooldown starts full, so the first attack need not wait.
    run.currentAttackCooldown = ATTACK_COOLDOWN;
    // The skill comes after the model's parts are bound, so its Init can already reach them
    // through the runner.
    if (skill)
        skill->Init(this);

    // This clip event is what ends a fall: its last frame asks for the state "standup".
    RegisterLastEvent("fall", TransitionCallback("standup"));
    RegisterEvent("fallVFX", Callback([](Actor& a) { a.PlayFallFX(); }));
    RegisterEvent("footR", Callback([](Actor& a) {
                      if (FXController* fx = a.fXController.get())
                          fx->PlayRightFootstepSFX();
                  }));
    RegisterEvent("footL", Callback([](Actor& a) {
                      if (FXController* fx = a.fXController.get())
                          fx->PlayLeftFootstepSFX();
                  }));
    if (FXController* fx = fXController.get())
        fx->SetAttackBone(model ? model->attackBone.get() : nullptr);

    // Last, because the states are built with this runner and can then find its model, skill and
    // events in place.
    InitialzeStates();
}

// Runs on each Init, after the earlier states were dropped. It is virtual, so an override has to
// call this version if it wants these five states as well.
void Actor::InitialzeStates() {
    AddState(std::make_unique<AttackState>(this));
    AddState(std::make_unique<FallState>(this));
    AddState(std::make_unique<EmergeState>(this));
    AddState(std::make_unique<DeathState>(this));
    AddState(std::make_unique<GoalState>(this));
}

// The machine gets a plain pointer while `run.states` owns the state. Growth of the vector moves
// only the owning pointers, so the machine's pointers stay valid. The machine must exist already,
// which Init sees to.
void Actor::AddState(std::unique_ptr<ActorState> state) {
    run.stateMachine->Add(state.get());
    run.states.push_back(std::move(state));
}

void Actor::Update() {
    // There is no machine before Init. It is ticked before the cooldown is counted, so an attack
    // started in this tick already has this frame's time added to its new cooldown.
    if (run.stateMachine)
        run.stateMachine->ManualUpdate();
    // Stops growing at the first value above the maximum.
    if (run.currentAttackCooldown <= ATTACK_COOLDOWN)
        run.currentAttackCooldown += engine().deltaTime();
}

void Actor::FixedUpdate() {
    if (run.stateMachine)
        run.stateMachine->ManualFixedUpdate();
}

void Actor::OnFinishAction() {
    TransitionToState("idle");
}

void Actor::Die() {
    if (Model* model = run.currentModel.get()) {
        // The fall direction varies from death to death; zero pitch and roll stand the model
        // upright first.
        const float heading = engine().random().Range(0.0f, 360.0f);
        model->node()->SetEulerAngles({0.0f, heading, 0.0f});
    }
    TransitionToState("death");
    if (sf::Rigidbody* body = run.rigidbody.get())
        body->SetIsKinematic(true);
    // Listeners are told last, after the change to "death" has been requested and the body made
    // kinematic.
    ondeath.Invoke(this);
}

void Actor::Move(const glm::vec3& dir) {
    Model* model = run.currentModel.get();
    if (!model)
        return;
    // The length of `dir` scales the distance but not the turn below. At speed 5 and a frame of
    // 0.02 s the step is 0.1, so a `dir` of length 0.5 moves the runner 0.05.
    const float step = model->speed * engine().deltaTime();
    sf::Node* body = model->node();
    const glm::vec3 target = body->position() + dir * step;
    if (sf::Rigidbody* rb = run.rigidbody.get())
        rb->MovePosition(target);
    else
        body->SetPosition(target);
    // A zero vector has no heading, and normalizing it would divide by zero; the runner keeps
    // facing as it did.
    if (dir == glm::vec3(0.0f))
        return;
    const glm::quat from = body->rotation();
    // The left-handed form turns +z towards `dir`, the same axis Emerge uses for facing the goal.
    glm::quat look = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
    if (glm::dot(from, look) < 0.0f)
        look = -look;  // the same rotation, reached the short way
    // The step doubles as the share of the turn made now: 0.1 covers about a tenth of what is
    // left, so the turn slows as it nears `look`. The clamp stops a long frame from overshooting.
    // The mix of two quaternions is shorter than unit length, hence the normalize.
    const float t = std::clamp(step, 0.0f, 1.0f);
    body->SetRotation(glm::normalize(from * (1.0f - t) + look * t));
}

void Actor::PlayAnimation(std::string_view animationName) {
    if (sf::Animator* a = run.animator.get())
        a->Play(animationName);
}

void Actor::SetRootmotion(bool value) {
    if (sf::Animator* a = run.animator.get())
        a->applyRootMotion = value;
}

void Actor::SetAnimationSpeed(float speed) {
    if (sf::Animator* a = run.animator.get())
        a->speed = speed;
}

// Also false when no controller is bound, in which case the callback is dropped; register only
// after Init has bound a model.
bool Actor::RegisterEvent(const std::string& eventName, AnimationCallback callback) {
    Brindle::AnimationEventController* events = run.aec.get();
    return events && events->RegisterEvent(eventName, std::move(callback));
}

bool Actor::RegisterLastEvent(const std::string& animationName, AnimationCallback callback) {
    Brindle::AnimationEventController* events = run.aec.get();
    return events && events->RegisterLastEvent(animationName, std::move(callback));
}

Actor::AnimationCallback Actor::Callback(std::function<void(Actor&)> call) {
    // The model outlives nothing it calls into: a runner that is gone is simply skipped.
    return [self = sf::Ref<Actor>(this), call = std::move(call)] {
        if (Actor* a = self.get())
            call(*a);
    };
}

// The id is taken as an owned string because the callback runs long after the caller's argument
// may have gone.
Actor::AnimationCallback Actor::TransitionCallback(std::string id) {
    return Callback([id = std::move(id)](Actor& a) { a.TransitionToState(id); });
}

void Actor::TransitionToState(std::string_view id) {
    if (run.stateMachine)
        run.stateMachine->TransitionToState(id);
}

bool Actor::IsInState(std::string_view id) const {
    return run.stateMachine && run.stateMachine->current() &&
           run.stateMachine->current()->id() == id;
}

std::string_view Actor::GetCurrentStateId() const {
    if (!run.stateMachine || !run.stateMachine->current())
        return {};
    return run.stateMachine->current()->id();
}

void Actor::AddForce(const glm::vec3& force) {
    if (sf::Rigidbody* body = run.rigidbody.get())
        body->AddImpulse(force);
}

void Actor::Stop() {
    if (sf::Rigidbody* body = run.rigidbody.get()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        // Standing still, it costs the physics nothing until it moves, is hit or is pushed.
        if (run.isFrozen)
            body->Sleep();
    }
}

bool Actor::IsSkillUsable() const {
    // Being targetable is required too, so a fallen, dead or finished runner, or one still behind
    // the start line, cannot use its skill.
    return run.currentSkill && run.currentSkill->isUsable && IsTargetable() &&
           run.currentSkill->actionType() == Skill::ActionType::Active;
}

void Actor::OnUseSkill() {
    if (run.currentSkill)
        run.currentSkill->OnUse();
}

void Actor::OnFinishSKill() {
    if (run.currentSkill)
        run.currentSkill->OnExitSkillState();
}

void Actor::OnStartAttack() {
    if (Attacker* volume = attacker.get()) {
        volume->node()->SetActive(true);
        volume->ResetAttack();
    }
    // The cooldown counts from the start of the attack, not its end, and restarts even without a
    // hit volume. IsAttackable then stays false until Update has added up 7 seconds.
    run.currentAttackCooldown = 0.0f;
}

void Actor::OnFinishAttack() {
    if (Attacker* volume = attacker.get())
        volume->node()->SetActive(false);
}

void Actor::OnTakeAttack(const glm::vec3& dir) {
    // Raised before the model decides, so a blow that ends up blocked is reported as well.
    onHit.Invoke();
    if (Model* model = run.currentModel.get())
        model->OnTakeAttack(this, dir);
}

void Actor::OnFall(const glm::vec3& /*dir*/) {
    TransitionToState("fall");
}

void Actor::Emerge(const glm::vec3& position) {
    Stop();
    run.isFrozen = false;
    TransitionToState("emerge");
    if (Model* model = run.currentModel.get()) {
        model->node()->SetPosition(position);
        // The point looked at lies one unit along +z at the same height, which keeps the model
        // level.
        model->node()->LookAt(position + glm::vec3(0, 0, 1));
    }
    // A runner that has just emerged may attack at once, however recent its last attack.
    run.currentAttackCooldown = ATTACK_COOLDOWN;
}

bool Actor::IsTargetable() const {
    // IsGoal tests the position, not the goal state, so a runner at the goal stops being a target
    // whatever state it is in.
    if (IsInState("death") || IsInState("fall") || IsGoal())
        return false;
    return IsCrossedStartLine();
}

bool Actor::IsGoal() const {
    const Goal* g = goal.get();
    return g && g->IsGoal(GetPosition());
}

bool Actor::IsCrossedStartLine() const {
    const StartLine* line = startLine.get();
    // With no start line bound this is false, and so IsTargetable is false too.
    return line && line->IsCrossedStartLine(GetPosition());
}

float Actor::GetDistanceToGoal() const {
    const Goal* g = goal.get();
    // Zero also stands for having no goal, so it does not prove arrival; IsGoal does.
    return g ? g->GetDistanceFromGoal(GetPosition()) : 0.0f;
}

glm::vec3 Actor::GetPosition() const {
    // Before Init, or without a model, the runner's own node answers instead.
    if (Model* model = run.currentModel.get())
        return model->node()->position();
    return node()->position();
}

glm::vec3 Actor::GetForward() const {
    if (Model* model = run.currentModel.get())
        return model->node()->forward();
    return node()->forward();
}

glm::vec3 Actor::GetHorizontalDirectionTo(const glm::vec3& point) const {
    glm::vec3 d = point - GetPosition();
    // Height is dropped before measuring, so the result has unit length on the ground plane. From
    // the origin to (3, 5, 4), `d` becomes (3, 0, 4) with length 5, giving (0.6, 0, 0.8).
    d.y = 0.0f;
    const float length = glm::length(d);
    return length > 1e-6f ? d / length : glm::vec3(0.0f);
}

Model* Actor::GetModel() const {
    return run.currentModel.get();
}

Ingame* Actor::GetIngame() const {
    return ingame.get();
}

sf::Rigidbody* Actor::GetRigidbody() const {
    return run.rigidbody.get();
}

sf::Animator* Actor::GetAnimator() const {
    return run.animator.get();
}

Brindle::AnimationEventController* Actor::GetAnimationEventController() const {
    return run.aec.get();
}

// Effects are optional: here and in the methods below, a runner without an FXController simply
// plays none.
void Actor::PlayLandingFX() {
    if (FXController* fx = fXController.get())
        fx->PlayLandingFX();
}

void Actor::PlayFallFX() {
    if (FXController* fx = fXController.get())
        fx->PlayFallFX();
}

void Actor::PlayHitFX(const glm::vec3& point) {
    if (FXController* fx = fXController.get())
        fx->PlayHitFX(point);
}

void Actor::PlayEmergeSFX() {
    if (FXController* fx = fXController.get())
        fx->PlayEmergeSFX();
}

void Actor::PlayDeathSFX() {
    if (FXController* fx = fXController.get())
        fx->PlayDeathSFX();
}
