#pragma once
#include <memory>
#include <string>
#include "RunUntil.h"

#include <glm/vec3.hpp>

#include "app/GameManager.h"
#include "app/GameTypes.h"
#include "framework/AnimationEventController.h"
#include "match/Goal.h"
#include "match/StartLine.h"
#include "platform/anim/AnimationLoader.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/resources/TypeRegistry.h"
#include "runners/Actor.h"
#include "runners/Model.h"
#include "runners/skills/Attacker.h"
#include "runners/skills/FXController.h"
#include "runners/skills/Skill.h"

namespace runnertest {

/// A skill that only counts its uses.
class CountingSkill : public Skill {
public:
    explicit CountingSkill(ActionType action = ActionType::Active, bool endsAtOnce = false)
        : action(action), endsAtOnce(endsAtOnce) {}
    SkillManager::SkillType type() const override { return SkillManager::SkillType::Slash; }
    ActionType actionType() const override { return action; }
    void OnUse() override {
        isUsable = false;
        ++uses;
        if (endsAtOnce && actor)
            actor->OnFinishAction();
    }
    void OnExitSkillState() override { ++exits; }
    std::unique_ptr<Skill> Clone() const override {
        return std::make_unique<CountingSkill>(action, endsAtOnce);
    }

    ActionType action;
    bool endsAtOnce;
    int uses = 0;
    int exits = 0;
};

/// A headless course with real physics and the runners' real clips: flat ground, the start
/// line at z = 0 and a 10 × 10 goal region from z = 95 on. Runners are built in code the way
/// the model and runner templates arrange them.
class RunnerWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    RunnerWorld() : engine(Settings()) {
        RegisterGameTypes(sf::TypeRegistry::Global());
        engine.SetActiveScene(engine.CreateScene("Course"));
        // The application object the runners' sounds go through.
        gameManager = engine.CreateNode("GameManager")->AddComponent<GameManager>();
        engine.AddSystem<sf::PhysicsWorld>();
        sf::AnimationSystem::Of(engine);
        controller = sf::LoadAnimatorController(STILLFIRE_DATA_DIR, "Animations/Runner");

        sf::Node* ground = engine.CreateNode("Ground");
        ground->SetPosition({0.0f, -0.5f, 40.0f});
        ground->AddComponent<sf::BoxCollider>()->SetSize({60.0f, 1.0f, 200.0f});

        startLine = engine.CreateNode("StartLine")->AddComponent<StartLine>();
        goal = engine.CreateNode("Goal")->AddComponent<Goal>();
        goal->node()->SetPosition({0.0f, 0.0f, 100.0f});
    }

    static sf::EngineSettings Settings() {
        sf::EngineSettings s;
        s.deterministic = true;
        s.deterministicDeltaTime = kFrame;
        return s;
    }

    /// A model with body, collider, animator and animation events, as a template holds it.
    Model* MakeModel(float speed = 3.5f) {
        sf::Node* node = engine.CreateNode("Model");
        node->SetTag("Actor");
        Model* model = node->AddComponent<Model>();
        model->speed = speed;
        auto* body = node->AddComponent<sf::Rigidbody>();
        body->SetFreezeRotation(true);
        auto* capsule = node->AddComponent<sf::CapsuleCollider>();
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.8f);
        model->selfCollider = capsule;
        model->animator = node->AddComponent<sf::Animator>(controller);
        auto* events = node->AddComponent<Brindle::AnimationEventController>();
        events->animationEvents = Brindle::AnimationEventController::BuildRecords(*controller);
        model->aec = events;
        sf::Node* center = engine.CreateNode("Center", node);
        center->SetLocalPosition({0.0f, 1.0f, 0.0f});
        model->centerBone = center;
        model->attackBone = center;
        return model;
    }

    /// A runner of class T wearing a fresh model, initialised and parked off the course.
    template <class T>
    T* MakeRunner(Skill* skill = nullptr, float speed = 3.5f) {
        sf::Node* node = engine.CreateNode("Runner");
        T* runner = node->AddComponent<T>();
        sf::Node* volume = engine.CreateNode("Attack", node);
        volume->SetLocalPosition({0.0f, 1.0f, 0.8f});
        auto* trigger = volume->AddComponent<sf::SphereCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetRadius(0.6f);
        runner->attacker = volume->AddComponent<Attacker>();
        volume->SetActive(false);
        runner->fXController = engine.CreateNode("FX", node)->AddComponent<FXController>();
        runner->Init(nullptr, skill, goal, startLine, MakeModel(speed), {0.0f, 0.0f, -75.0f});
        return runner;
    }

    /// Puts the runner's body at `position` facing +z, at rest, and lets physics see it.
    static void Place(Actor& runner, const glm::vec3& position) {
        sf::Node* body = runner.GetModel()->node();
        body->SetPosition(position);
        body->LookAt(position + glm::vec3(0, 0, 1));
        runner.Stop();
    }

    /// Runs frames until the predicate holds; false after `limit` seconds.
    template <class F>
    bool RunUntil(F&& done, float limit) {
        return sftest::RunUntil(engine, std::forward<F>(done), limit);
    }
    bool RunUntilState(Actor& runner, const std::string& id, float limit) {
        return RunUntil([&] { return runner.IsInState(id); }, limit);
    }

    sf::Engine engine;
    GameManager* gameManager = nullptr;
    std::shared_ptr<const sf::AnimatorController> controller;
    StartLine* startLine = nullptr;
    Goal* goal = nullptr;
};

}  // namespace runnertest
