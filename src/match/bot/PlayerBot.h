#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"

class Ingame;

/// A stand-in for a person at the controls of the player's runner. It sees what a player sees
/// (the HUD's lights, green gauge and button fills, and where things stand on the course) and
/// answers through the same input a person uses: the "Horizontal" and "Vertical" axes and the
/// "Attack" and "Skill" buttons. It runs on green, lets go at red after a human reaction time,
/// now and then heads for cover before the light turns, and shoves runners in reach.
class PlayerBot : public sf::Component {
public:
    SF_COMPONENT(PlayerBot)

    /// How the bot plays. Times in seconds, distances in units.
    struct Profile {
        float minReaction = 0.25f;  ///< red light seen → controls let go
        float maxReaction = 0.6f;
        float minStartDelay = 0.15f;  ///< green light seen → steering again
        float maxStartDelay = 0.4f;
        float coverChance = 0.35f;  ///< per green phase: look for cover before the light turns
        float coverGauge = 0.45f;   ///< green gauge left when it starts looking
        float coverSearchDistance = 9.0f;  ///< how far ahead cover may lie
        float attackChance = 0.5f;         ///< per chance: shove a runner in reach
        float attackReach = 2.0f;
        float attackGauge = 0.35f;      ///< no shoving with less green than this left
        float skillGauge = 0.5f;        ///< the skill only with this much green left
        float anticipateGauge = 0.04f;  ///< lets go this close to the end of the green bar
        float crowdGauge = 0.12f;       ///< ... or this close with a runner at hand
        float crowdDistance = 2.6f;
        float avoidDistance = 3.2f;  ///< keeps this clear of other runners ahead and beside
    };

    /// Binds the bot to a match; `seed` feeds the bot's own generator.
    void Setup(Ingame* ingame, uint64_t seed, const Profile& profile);
    void Setup(Ingame* ingame, uint64_t seed) { Setup(ingame, seed, Profile{}); }

    void Update() override;
    void OnDisable() override;

    const Profile& profile() const { return profile_; }
    /// Reaction times drawn so far (red light seen → let go), for tests and figures.
    const std::vector<float>& reactions() const { return reactions_; }
    /// Green phases in which it stood in cover when the light turned red.
    int coverCount() const { return coverCount_; }
    int attackCount() const { return attackCount_; }

private:
    enum class Light { Off, Green, Red };

    struct Cover {
        sf::Ref<sf::Node> node;
        glm::vec3 home{0.0f};     ///< where it stood when the match began
        float halfWidth = 0.75f;  ///< along x
        float halfDepth = 0.75f;  ///< along z
    };

    Light SeeLight() const;
    void OnGreen();
    void OnRed();
    /// The world direction to steer this frame; zero to let go.
    glm::vec3 Steer(const glm::vec3& position);
    glm::vec3 AvoidObstacles(const glm::vec3& position, glm::vec3 dir) const;
    glm::vec3 AvoidRunners(const glm::vec3& position, glm::vec3 dir) const;
    /// Near the end of the green bar: better frozen too early than knocked down moving.
    bool LetsGoEarly(const glm::vec3& position) const;
    float NearestRunner(const glm::vec3& position) const;
    template <class F>
    void ForEachOtherRunner(F&& visit) const;
    /// Steps aside when steering has not moved it for a while.
    glm::vec3 Unstick(const glm::vec3& position, const glm::vec3& dir);
    bool FindCoverSpot(const glm::vec3& position, glm::vec3& spot) const;
    bool IsStanding(const Cover& cover) const;
    void TryAttack(const glm::vec3& position, const glm::vec3& forward);
    void SendAxes(const glm::vec3& worldDir);
    void Press(const char* button);
    void ReleaseButtons();
    float Gauge() const;

    sf::Ref<Ingame> ingame;
    Profile profile_;
    sf::Random random;
    std::vector<Cover> covers;
    Light light = Light::Off;
    double goAt = 0;             ///< steering resumes at this time after a green light
    double letGoAt = 0;          ///< controls are released at this time after a red light
    bool releasedEarly = false;  ///< let go before the light turned; stays so until green
    bool wantsCover = false;
    bool inCover = false;
    bool hasSpot = false;
    glm::vec3 spot{0.0f};
    double nextAttackLook = 0;
    glm::vec3 progressFrom{0.0f};
    double progressAt = 0;
    double unstickUntil = 0;
    float unstickSide = 1.0f;
    bool attackHeld = false;
    bool skillHeld = false;
    std::vector<float> reactions_;
    int coverCount_ = 0;
    int attackCount_ = 0;
};
