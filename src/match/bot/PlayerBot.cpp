#include "match/bot/PlayerBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "match/ActorManager.h"
#include "match/Dragon.h"
#include "match/EnemyManager.h"
#include "match/Goal.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/rig/CameraBrain.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "presentation/CameraManager.h"
#include "runners/Actor.h"
#include "runners/Enemy.h"
#include "runners/Model.h"
#include "runners/Player.h"
#include "ui/UIGame.h"
#include "ui/UISkill.h"

namespace {

constexpr float kCoverReached = 0.45f;   ///< close enough to the cover spot to stop
constexpr float kCoverGap = 1.1f;        ///< room left between the runner and its cover
constexpr float kAvoidLookAhead = 4.5f;  ///< obstacles this far ahead are steered around
constexpr float kAvoidClearance = 0.9f;  ///< sideways room kept from an obstacle's edge
constexpr float kAttackLookInterval = 0.4f;
constexpr float kAttackCone = 35.0f;    ///< degrees either side of straight ahead
constexpr float kWallMargin = 2.5f;     ///< keeps this far from the side walls
constexpr float kOffCourse = -50.0f;    ///< runners behind this z are parked, not on the course
constexpr float kStuckDistance = 0.3f;  ///< less progress than this ...
constexpr float kStuckTime = 0.8f;      ///< ... in this long while steering: held up
constexpr float kUnstickTime = 0.7f;    ///< then it steps aside this long

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

void CollectCovers(const sf::Node& node, int layer, std::vector<sf::Node*>& out) {
    if (!node.activeInHierarchy())
        return;
    if (node.layer() == layer) {
        out.push_back(const_cast<sf::Node*>(&node));
        return;
    }
    for (const auto& child : node.children())
        CollectCovers(*child, layer, out);
}

/// What the HUD shows, read off its widgets as a player's eyes would.
bool Shown(const sf::Node* node) {
    return node && node->activeSelf();
}

bool ButtonsShown(const UIGame& hud) {
    return hud.btnAttack && Shown(hud.btnAttack->node());
}

}  // namespace

void PlayerBot::Setup(Ingame* match, uint64_t seed, const Profile& profile) {
    ingame = match;
    profile_ = profile;
    random.Seed(seed);
    reactions_.clear();
    reactions_.reserve(64);  // one per red phase; no growth in a match of ordinary length
    covers.clear();
    // Cover is whatever stands on the course on the obstacle layer, as the player sees it.
    const int layer = sf::LayerMask::NameToLayer("Obstacle");
    sf::Scene* scene = match ? match->node()->scene() : nullptr;
    if (!scene || layer < 0)
        return;
    std::vector<sf::Node*> found;
    for (const auto& root : scene->roots())
        CollectCovers(*root, layer, found);
    for (sf::Node* n : found) {
        Cover c;
        c.node = n;
        c.home = n->position();
        if (const sf::BoxCollider* box = n->GetComponentInChildren<sf::BoxCollider>()) {
            const glm::vec3 s = box->size() * n->lossyScale();
            // Turned obstacles: the larger side bounds both directions.
            const float r = 0.5f * std::max(s.x, s.z);
            c.halfWidth = c.halfDepth = r;
        }
        covers.push_back(c);
    }
}

PlayerBot::Light PlayerBot::SeeLight() const {
    const UIGame* hud = ingame ? ingame->GetUIGame() : nullptr;
    if (!hud)
        return Light::Off;
    if (Shown(hud->redLight.get()))
        return Light::Red;
    if (Shown(hud->greenLight.get()))
        return Light::Green;
    return Light::Off;
}

float PlayerBot::Gauge() const {
    const UIGame* hud = ingame ? ingame->GetUIGame() : nullptr;
    const sf::ui::Slider* gauge = hud ? hud->greenLightGauge.get() : nullptr;
    return gauge && Shown(gauge->node()) ? gauge->GetValue() : 0.0f;
}

void PlayerBot::OnGreen() {
    goAt = engine().time() + random.Range(profile_.minStartDelay, profile_.maxStartDelay);
    wantsCover = random.Value() < profile_.coverChance;
    inCover = false;
    releasedEarly = false;
    hasSpot = false;
}

void PlayerBot::OnRed() {
    const float reaction = random.Range(profile_.minReaction, profile_.maxReaction);
    reactions_.push_back(reaction);
    // Hands already off the controls stay off.
    letGoAt = releasedEarly || inCover ? engine().time() : engine().time() + reaction;
    if (inCover)
        ++coverCount_;
}

void PlayerBot::Update() {
    Ingame* match = ingame.get();
    Player* player = match ? match->GetPlayer() : nullptr;
    Model* model = player ? player->GetModel() : nullptr;
    ReleaseButtons();
    if (!model)
        return;

    const Light seen = SeeLight();
    if (seen != light) {
        if (seen == Light::Green)
            OnGreen();
        else if (seen == Light::Red)
            OnRed();
        light = seen;
    }

    const bool over =
        match->IsState(Ingame::GameState::GameOver) || match->IsState(Ingame::GameState::GameClear);
    const double now = engine().time();
    const bool steering =
        !over && ((light == Light::Green && now >= goAt) || (light == Light::Red && now < letGoAt));
    const glm::vec3 position = model->node()->position();
    if (!steering) {
        SendAxes(glm::vec3(0.0f));
        progressFrom = position;  // standing still on purpose is not being held up
        progressAt = now;
        return;
    }

    if (light == Light::Green && (releasedEarly || LetsGoEarly(position))) {
        releasedEarly = true;
        SendAxes(glm::vec3(0.0f));
        progressFrom = position;
        progressAt = now;
        return;
    }
    const glm::vec3 dir = Steer(position);
    SendAxes(dir);
    if (light == Light::Green && dir != glm::vec3(0.0f)) {
        TryAttack(position, model->node()->forward());
        // The skill button opens when the skill can be used: sprint (or throw, slash) while
        // plenty of green is left.
        const UIGame* hud = match->GetUIGame();
        const UISkill* skill = hud->btnSkill.get();
        if (ButtonsShown(*hud) && skill && !skill->IsLocked() && Gauge() > profile_.skillGauge)
            Press("Skill");
    }
}

glm::vec3 PlayerBot::Steer(const glm::vec3& position) {
    if (inCover)
        return glm::vec3(0.0f);
    if (light == Light::Green && wantsCover && !hasSpot && Gauge() < profile_.coverGauge) {
        hasSpot = FindCoverSpot(position, spot);
        wantsCover = hasSpot;
    }
    if (hasSpot) {
        const glm::vec3 to = Flat(spot - position);
        if (glm::length(to) < kCoverReached) {
            inCover = true;
            return glm::vec3(0.0f);
        }
        return glm::normalize(to);
    }
    // Straight for the goal's far edge, keeping the current line across the course.
    glm::vec3 dir(0.0f, 0.0f, 1.0f);
    if (const Goal* goal = ingame->goal.get()) {
        const glm::vec3 g = goal->node()->position();
        const float halfWidth = goal->width * 0.5f - kWallMargin;
        const glm::vec3 target(std::clamp(position.x, g.x - halfWidth, g.x + halfWidth), 0.0f,
                               g.z + goal->height * 0.5f);
        const glm::vec3 to = Flat(target - position);
        if (glm::length(to) > 1e-3f)
            dir = glm::normalize(to);
    }
    return Unstick(position, AvoidObstacles(position, AvoidRunners(position, dir)));
}

template <class F>
void PlayerBot::ForEachOtherRunner(F&& visit) const {
    // Every runner on the course, standing or lying: a body in the way is in the way. Runners
    // still waiting off the course are not there to see. (The list holds the AI runners.)
    for (const Enemy* other : ingame->GetEnemyManager()->GetEnemies()) {
        const glm::vec3 p = other->GetPosition();
        if (p.z > kOffCourse)
            visit(p);
    }
}

float PlayerBot::NearestRunner(const glm::vec3& position) const {
    float nearest = std::numeric_limits<float>::max();
    ForEachOtherRunner(
        [&](const glm::vec3& p) { nearest = std::min(nearest, glm::length(Flat(p - position))); });
    return nearest;
}

bool PlayerBot::LetsGoEarly(const glm::vec3& position) const {
    const float gauge = Gauge();
    const UIGame* hud = ingame->GetUIGame();
    if (!hud || !hud->greenLightGauge || !Shown(hud->greenLightGauge->node()))
        return false;
    if (gauge < profile_.anticipateGauge)
        return true;
    return gauge < profile_.crowdGauge && NearestRunner(position) < profile_.crowdDistance;
}

glm::vec3 PlayerBot::AvoidRunners(const glm::vec3& position, glm::vec3 dir) const {
    ForEachOtherRunner([&](const glm::vec3& p) {
        const glm::vec3 d = Flat(p - position);
        const float distance = glm::length(d);
        if (distance >= profile_.avoidDistance || distance < 1e-3f || d.z < -1.0f)
            return;
        // Sidestep away from it, harder the closer it is.
        const float side = d.x > 0.0f ? -1.0f : 1.0f;
        dir.x += side * 0.8f * (1.0f - distance / profile_.avoidDistance);
    });
    return dir;
}

glm::vec3 PlayerBot::Unstick(const glm::vec3& position, const glm::vec3& dir) {
    const double now = engine().time();
    if (now < unstickUntil)
        return glm::normalize(glm::vec3(unstickSide, 0.0f, 0.35f));
    if (glm::length(Flat(position - progressFrom)) > kStuckDistance) {
        progressFrom = position;
        progressAt = now;
        return dir;
    }
    if (now - progressAt < kStuckTime)
        return dir;
    // Held up by something it cannot see past: step aside for a moment, towards the middle
    // of the course when near a side.
    unstickSide = position.x > 0.0f ? -1.0f : 1.0f;
    if (std::abs(position.x) < 3.0f)
        unstickSide = random.Value() < 0.5f ? -1.0f : 1.0f;
    unstickUntil = now + kUnstickTime;
    progressFrom = position;
    progressAt = now;
    return glm::normalize(glm::vec3(unstickSide, 0.0f, 0.35f));
}

bool PlayerBot::IsStanding(const Cover& cover) const {
    const sf::Node* n = cover.node.get();
    if (!n || !n->activeInHierarchy())
        return false;
    const glm::vec3 d = n->position() - cover.home;
    return glm::dot(d, d) < 0.01f;  // knocked obstacles fly off and no longer hide anyone
}

glm::vec3 PlayerBot::AvoidObstacles(const glm::vec3& position, glm::vec3 dir) const {
    for (const Cover& c : covers) {
        if (!IsStanding(c))
            continue;
        const glm::vec3 p = c.node->position();
        const float ahead = p.z - position.z;
        if (ahead < -c.halfDepth || ahead > kAvoidLookAhead + c.halfDepth)
            continue;
        const float dx = position.x - p.x;
        const float room = c.halfWidth + kAvoidClearance;
        if (std::abs(dx) >= room)
            continue;
        // Sidestep towards the nearer free side, harder the closer the obstacle is.
        const float side = dx >= 0.0f ? 1.0f : -1.0f;
        const float weight =
            1.5f * (1.0f - std::max(ahead, 0.0f) / (kAvoidLookAhead + c.halfDepth));
        dir.x += side * weight;
    }
    const float len = glm::length(dir);
    return len > 1e-4f ? dir / len : glm::vec3(0.0f, 0.0f, 1.0f);
}

bool PlayerBot::FindCoverSpot(const glm::vec3& position, glm::vec3& out) const {
    const Dragon* dragon = ingame->dragon.get();
    if (!dragon)
        return false;
    const sf::Node* eye = dragon->firePosition.get();
    const glm::vec3 from = eye ? eye->position() : dragon->node()->position();
    float best = std::numeric_limits<float>::max();
    for (const Cover& c : covers) {
        if (!IsStanding(c))
            continue;
        const glm::vec3 p = c.node->position();
        // The spot on the far side of the obstacle as seen from the dragon.
        const glm::vec3 away = Flat(p - from);
        if (glm::length(away) < 1e-3f)
            continue;
        const glm::vec3 s = p + glm::normalize(away) * (c.halfDepth + kCoverGap);
        const glm::vec3 to = Flat(s - position);
        const float distance = glm::length(to);
        // Only cover ahead, within reach before the light turns.
        if (s.z < position.z - 0.5f || distance > profile_.coverSearchDistance)
            continue;
        if (distance < best) {
            best = distance;
            out = s;
        }
    }
    return best < std::numeric_limits<float>::max();
}

void PlayerBot::TryAttack(const glm::vec3& position, const glm::vec3& forward) {
    Ingame* match = ingame.get();
    Player* player = match->GetPlayer();
    const double now = engine().time();
    // The attack button's cooldown overlay shows when the attack is ready.
    const UIGame* hud = match->GetUIGame();
    const sf::ui::Image* cooldown = hud->imgAttackCoolTime.get();
    if (now < nextAttackLook || !ButtonsShown(*hud) || (cooldown && cooldown->fillAmount > 0.0f) ||
        Gauge() < profile_.attackGauge)
        return;
    nextAttackLook = now + kAttackLookInterval;
    const glm::vec3 f = glm::normalize(Flat(forward));
    bool inReach = false;
    for (const Actor* other : match->GetActorManager()->GetActors()) {
        if (other == player)
            continue;
        const glm::vec3 d = Flat(other->GetPosition() - position);
        const float distance = glm::length(d);
        if (distance > profile_.attackReach || distance < 1e-3f)
            continue;
        const float angle =
            glm::degrees(std::acos(std::clamp(glm::dot(f, d / distance), -1.f, 1.f)));
        if (angle <= kAttackCone) {
            inReach = true;
            break;
        }
    }
    if (inReach && random.Value() < profile_.attackChance) {
        Press("Attack");
        ++attackCount_;
    }
}

void PlayerBot::SendAxes(const glm::vec3& worldDir) {
    sf::Input* input = engine().GetSystem<sf::Input>();
    if (!input)
        return;
    float h = 0.0f;
    float v = 0.0f;
    if (worldDir != glm::vec3(0.0f)) {
        // The controls are relative to the camera: turn the wanted heading into the screen's.
        float cameraHeading = 0.0f;
        if (CameraManager* cameras = CameraManager::Instance())
            if (const sf::CameraBrain* brain = cameras->GetBrain())
                cameraHeading = brain->restHeading();
        const float heading = std::atan2(worldDir.x, worldDir.z) - glm::radians(cameraHeading);
        h = std::sin(heading);
        v = std::cos(heading);
    }
    input->SetVirtualAxis("Horizontal", h);
    input->SetVirtualAxis("Vertical", v);
}

void PlayerBot::Press(const char* button) {
    if (sf::Input* input = engine().GetSystem<sf::Input>()) {
        input->SetVirtualButton(button, true);
        if (std::string_view(button) == "Attack")
            attackHeld = true;
        else
            skillHeld = true;
    }
}

void PlayerBot::ReleaseButtons() {
    sf::Input* input = engine().GetSystem<sf::Input>();
    if (!input)
        return;
    if (attackHeld)
        input->SetVirtualButton("Attack", false);
    if (skillHeld)
        input->SetVirtualButton("Skill", false);
    attackHeld = skillHeld = false;
}

void PlayerBot::OnDisable() {
    if (sf::Input* input = engine().GetSystem<sf::Input>()) {
        input->SetVirtualAxis("Horizontal", 0.0f);
        input->SetVirtualAxis("Vertical", 0.0f);
    }
    ReleaseButtons();
}
