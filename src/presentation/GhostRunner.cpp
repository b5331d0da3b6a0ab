#include "presentation/GhostRunner.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "app/replay/Replay.h"
#include "match/Ingame.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/RunnerPoser.h"
#include "runners/Model.h"
#include "ui/UIGame.h"

namespace {

/// What the ghost's colours lean towards, and how far.
constexpr glm::vec3 kGhostTint{0.55f, 0.85f, 1.0f};
constexpr float kTintShare = 0.55f;
/// Light the ghost gives off by itself, as a share of its colour: it glows a little in shade.
constexpr float kGlow = 0.45f;
/// Ground speed, metres a second, below which the ghost stands rather than runs.
constexpr float kRunningSpeed = 0.3f;

// An inactive node ends the search even if meshes hang below it. CopyLook does not copy the active
// flag, so without this test hidden parts of the template would appear on the ghost.
bool HasMeshBelow(const sf::Node& node) {
    if (!node.activeSelf())
        return false;
    if (node.GetComponent<sf::MeshRenderer>())
        return true;
    for (const auto& child : node.children())
        if (HasMeshBelow(*child))
            return true;
    return false;
}

void CopyMesh(const sf::MeshRenderer& from, sf::Node& to) {
    auto* mesh = to.AddComponent<sf::MeshRenderer>();
    mesh->primitive = from.primitive;
    mesh->size = from.size;
    mesh->offset = from.offset;
    mesh->visible = from.visible;
    const glm::vec3 own{from.color.r, from.color.g, from.color.b};
    // Moves each channel 55% of the way to the tint: a red of 1.0 becomes 1.0 + (0.55 - 1.0) *
    // 0.55 = 0.7525.
    const glm::vec3 tinted = own + (kGhostTint - own) * kTintShare;
    mesh->color = sf::Color(tinted.r, tinted.g, tinted.b, GhostRunner::kOpacity);
    mesh->emissive = from.emissive + tinted * kGlow;
    mesh->castShadows = false;
    mesh->receiveShadows = false;
}

/// The drawn part of `from` under `parent`: the nodes with their places and meshes, nothing
/// else (no body, collider, animator or behaviour of the template comes along).
void CopyLook(sf::Engine& engine, const sf::Node& from, sf::Node& parent) {
    sf::Node* node = engine.CreateNode(from.name(), &parent);
    node->SetLayer(from.layer());
    node->SetLocalPosition(from.localPosition());
    node->SetLocalRotation(from.localRotation());
    node->SetLocalScale(from.localScale());
    if (const auto* mesh = from.GetComponent<sf::MeshRenderer>())
        CopyMesh(*mesh, *node);
    for (const auto& child : from.children())
        if (HasMeshBelow(*child))
            CopyLook(engine, *child, *node);
}

}  // namespace

GhostRunner* GhostRunner::Create(Ingame& match, const Model& model,
                                 std::shared_ptr<const Replay> run) {
    sf::Engine& engine = match.engine();
    sf::Scene* course = match.node()->scene();
    if (!course || !run)
        return nullptr;
    const float raceTime = run->raceTime;
    sf::Node* root = engine.CreateNodeIn(*course, "Ghost");
    auto* ghost = root->AddComponent<GhostRunner>();
    ghost->run_.match = &match;
    ghost->track_ = GhostTrack(std::move(run));
    ghost->modelSpeed_ = model.speed > 0.0f ? model.speed : 3.5f;

    // The copy of the model's look stands on the ghost's node, posed like a runner's.
    const sf::Node& from = *model.node();
    sf::Node* body = engine.CreateNode("Body", root);
    for (const auto& child : from.children())
        if (HasMeshBelow(*child))
            CopyLook(engine, *child, *body);
    if (const sf::Animator* animator = model.animator.get())
        ghost->run_.animator = body->AddComponent<sf::Animator>(animator->controller());
    body->AddComponent<RunnerPoser>();
    ghost->run_.look = body;
    body->SetActive(false);
    if (UIGame* hud = match.GetUIGame())
        hud->SetGhostRaceTime(raceTime);
    return ghost;
}

void GhostRunner::Update() {
    const Ingame* match = run_.match.get();
    sf::Node* body = run_.look.get();
    if (!match || !body || track_.empty())
        return;
    const bool shown = !match->IsState(Ingame::GameState::GameReady);
    if (body->activeSelf() != shown)
        body->SetActive(shown);
    if (!shown)
        return;
    // The ghost's race goes on after the player's has ended.
    const double now = engine().time();
    if (match->IsRaceStarted() && !run_.started) {
        run_.started = true;
        run_.startTime = now - match->GetRaceTime();
    }
    const float seconds = run_.started ? static_cast<float>(now - run_.startTime) : 0.0f;
    const ReplayPose pose = track_.At(seconds);
    const glm::vec3 place{pose.x, pose.y, pose.z};
    const glm::vec3 before = node()->position();
    node()->SetPositionAndRotation(place, glm::quat(glm::radians(glm::vec3(0, pose.heading, 0))));

    const float dt = engine().deltaTime();
    const glm::vec3 moved = place - before;
    const float speed = dt > 0.0f ? glm::length(glm::vec3(moved.x, 0.0f, moved.z)) / dt : 0.0f;
    const bool clear = track_.replay()->outcome == ReplayOutcome::Won;
    if (run_.started && seconds >= track_.endTime() && clear) {
        Show(Motion::Dance);
    } else if (run_.placed && speed > kRunningSpeed) {
        Show(Motion::Run);
        // The legs keep pace with the ground.
        if (sf::Animator* animator = run_.animator.get())
            animator->speed = std::clamp(speed / modelSpeed_, 0.6f, 1.6f);
    } else {
        Show(Motion::Idle);
    }
    run_.placed = true;
}

void GhostRunner::Show(Motion motion) {
    if (motion == run_.motion)
        return;
    run_.motion = motion;
    sf::Animator* animator = run_.animator.get();
    if (!animator)
        return;
    if (motion != Motion::Run)
        animator->speed = 1.0f;
    animator->Play(motion == Motion::Run ? "run" : motion == Motion::Dance ? "dancing1" : "idle");
}
