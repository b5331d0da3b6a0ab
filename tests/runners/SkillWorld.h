#pragma once
#include <memory>
#include <string>
#include <vector>
#include "RunUntil.h"

#include <glm/vec3.hpp>

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/GameTypes.h"
#include "match/Goal.h"
#include "match/StartLine.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/TypeRegistry.h"
#include "runners/Actor.h"
#include "runners/Model.h"
#include "runners/SkillManager.h"
#include "runners/skills/Attacker.h"
#include "runners/skills/Skill.h"
#include "runners/states/IdleState.h"
#include "runners/states/SkillState.h"

namespace skilltest {

/// A runner with the states every skill-holding runner class has besides the base ones.
class Runner : public Actor {
public:
    SF_COMPONENT(Runner)

    void InitialzeStates() override {
        Actor::InitialzeStates();
        AddState(std::make_unique<IdleState>(this));
        AddState(std::make_unique<SkillState>(this));
    }
};

/// A headless course with real physics and animation: a ground, a start line at z = 0, a goal
/// at z = 100, the application object with the authored models, and runners wearing copies of
/// them, standing on the ground and facing +z.
class SkillWorld {
public:
    SkillWorld() : engine(Settings()) {
        RegisterGameTypes(sf::TypeRegistry::Global());
        engine.AddSystem<sf::PhysicsWorld>();
        sf::AnimationSystem::Of(engine);
        engine.SetActiveScene(engine.CreateScene("Course"));
        gameManager = engine.CreateNode("GameManager")->AddComponent<GameManager>();

        sf::Node* ground = engine.CreateNode("Ground");
        ground->SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<sf::BoxCollider>()->SetSize({200.0f, 1.0f, 400.0f});
        startLine = engine.CreateNode("StartLine")->AddComponent<StartLine>();
        goal = engine.CreateNode("Goal")->AddComponent<Goal>();
        goal->node()->SetPosition({0.0f, 0.0f, 100.0f});
        engine.Frame();
    }

    static sf::EngineSettings Settings() {
        sf::EngineSettings s;
        s.deterministic = true;
        return s;
    }

    /// A runner wearing a copy of the model, with its skill and a melee volume reaching 2 units
    /// ahead, standing idle at `position`.
    Runner* Spawn(ModelDatabase::ModelType type, const glm::vec3& position) {
        Model* origin = gameManager->GetModel(type);
        Model* model = engine.Clone(*origin->node())->GetComponent<Model>();
        sf::Node* node = engine.CreateNode("Runner " + std::to_string(runners.size()));
        Runner* runner = node->AddComponent<Runner>();

        sf::Node* volume = engine.CreateNode("AttackVolume", node);
        volume->SetTag("Attack");
        volume->SetActive(false);
        runner->attacker = volume->AddComponent<Attacker>();
        auto* box = volume->AddComponent<sf::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetCenter({0.0f, 0.9f, 1.2f});
        box->SetSize({3.0f, 1.6f, 2.0f});

        Skill* skill = nullptr;
        if (std::unique_ptr<Skill> found = skillManager.Find(model->skillType)) {
            skills.push_back(found->Clone());
            skill = skills.back().get();
        }
        runner->Init(nullptr, skill, goal, startLine, model, position);
        runner->TransitionToState("idle");
        runners.push_back(runner);
        return runner;
    }

    /// Moves a runner's body (a teleport at the next physics step).
    static void Place(Actor& runner, const glm::vec3& position) {
        runner.GetModel()->node()->SetPosition(position);
    }

    /// Runs frames until the predicate holds; false after `limit` seconds.
    template <class F>
    bool RunUntil(F&& done, float limit) {
        return sftest::RunUntil(engine, std::forward<F>(done), limit);
    }

    int SoundCount(const std::string& name) const {
        return gameManager->GetAudioManager().CountPlayed(name);
    }

    // The skills outlive the engine, whose runners point at them.
    SkillManager skillManager;
    std::vector<std::unique_ptr<Skill>> skills;
    sf::Engine engine;
    GameManager* gameManager = nullptr;
    StartLine* startLine = nullptr;
    Goal* goal = nullptr;
    std::vector<Runner*> runners;
};

}  // namespace skilltest
