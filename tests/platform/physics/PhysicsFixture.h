#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sftest {

/// Writes down every trigger touch its node is told about.
class TouchRecorder : public sf::Component {
public:
    SF_COMPONENT(TouchRecorder)
    void OnTriggerEnter(sf::Collider& other) override {
        names.push_back(other.node()->name());
        tags.push_back(other.node()->tag());
        if (onTouch)
            onTouch(other);
    }
    std::vector<std::string> names;
    std::vector<std::string> tags;
    std::function<void(sf::Collider&)> onTouch;
};

/// A deterministic engine with a physics world and the game's layer table. Step() runs one
/// frame of exactly one fixed step.
class PhysicsTest : public ::testing::Test {
protected:
    static sf::EngineSettings Settings() {
        sf::EngineSettings s;
        s.deterministic = true;
        s.deterministicDeltaTime = 0.02f;
        return s;
    }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            engine.Step(0.02f);
    }

    /// A static ground box whose top is at y = 0.
    sf::Node* Ground() {
        sf::Node* n = engine.CreateNode("Ground");
        n->SetLayer(sf::LayerMask::NameToLayer("Ground"));
        n->SetPosition({0, -0.5f, 0});
        n->AddComponent<sf::BoxCollider>()->SetSize({200, 1, 200});
        return n;
    }

    /// An upright runner: a capsule body 2 high with its feet at the node, tagged "Actor".
    sf::Rigidbody* Runner(const glm::vec3& feet, const std::string& name = "Runner") {
        sf::Node* n = engine.CreateNode(name);
        n->SetTag("Actor");
        n->SetLayer(sf::LayerMask::NameToLayer("Actor"));
        n->SetPosition(feet);
        auto* capsule = n->AddComponent<sf::CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        auto* body = n->AddComponent<sf::Rigidbody>();
        body->SetFreezeRotation(true, false, true);
        return body;
    }

    sf::Node* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                  const char* layer = "Default") {
        sf::Node* n = engine.CreateNode(name);
        n->SetLayer(sf::LayerMask::NameToLayer(layer));
        n->SetPosition(position);
        n->AddComponent<sf::BoxCollider>()->SetSize(size);
        return n;
    }

    sf::Engine engine{Settings()};
    sf::PhysicsWorld& world =
        engine.AddSystem<sf::PhysicsWorld>(std::filesystem::path(STILLFIRE_DATA_DIR));
};

}  // namespace sftest
