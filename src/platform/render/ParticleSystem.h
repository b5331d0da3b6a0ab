#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/FreshOnCopy.h"
#include "platform/core/Random.h"
#include "platform/render/Gradient.h"
#include "platform/render/RenderComponent.h"

namespace sf {

/// A number of particles emitted at a time into each emission cycle.
struct ParticleBurst {
    float time = 0.0f;  ///< seconds after the cycle starts
    int count = 10;
};

/// What a particle system is authored with; a copy of the system takes these over.
struct ParticleSettings {
    // Cycle.
    /// Length of one emission cycle, seconds.
    float duration = 1.0f;
    bool looping = true;
    /// Play whenever the component becomes active (node activated or component enabled).
    bool playOnEnable = true;

    // Particles at birth (each a random value between the two bounds).
    glm::vec2 lifetime{1.0f, 1.0f};  ///< seconds
    glm::vec2 speed{1.0f, 2.0f};     ///< metres per second
    glm::vec2 size{0.2f, 0.3f};      ///< metres
    glm::vec2 spin{0.0f, 0.0f};      ///< radians per second
    /// Acceleration in world space, metres per second squared.
    glm::vec3 gravity{0.0f};
    /// Fraction of the velocity lost per second.
    float drag = 0.0f;
    int maxParticles = 256;

    // Emission.
    /// Particles per second while emitting.
    float rate = 10.0f;
    std::vector<ParticleBurst> bursts;

    // Shape: particles start within `radius` of the node and fly in a cone of `coneAngle`
    // degrees around `direction` (node-local); 180 sends them every way.
    float radius = 0.0f;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float coneAngle = 25.0f;

    // Over the particle's life (0 at birth, 1 at death).
    ColorGradient colorOverLife{Color(1.0f), Color(1.0f, 1.0f, 1.0f, 0.0f)};
    glm::vec2 sizeOverLife{1.0f, 1.0f};  ///< size multiplier at birth and at death
    /// Adds light instead of covering what is behind (fire, sparks).
    bool additive = false;
    /// Deactivates the node once the system has finished playing (pooled effects).
    bool deactivateWhenFinished = false;
    uint32_t seed = 1;
};

/// Camera-facing particles simulated in world space on the frame time, in the component's
/// update, also in a headless run: whether a system plays is game state, not drawing. Where the
/// engine presents nothing the particles only age (they stay where they were born).
///
/// A system plays from Play until its emission has ended (the duration of a non-looping
/// system ran out, or Stop) and its last particle has died. Random values come from its own
/// generator, so effects never disturb the game's shared random sequence.
///
/// The particle list has room for `maxParticles` from the moment the system wakes or is
/// copied (pooled effects are copies made up front), so emitting never allocates in play.
class ParticleSystem final : public RenderComponent, public ParticleSettings {
public:
    SF_COMPONENT(ParticleSystem)
    RenderKind renderKind() const override { return RenderKind::Particles; }

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;       ///< seconds
        float lifetime;  ///< seconds
        float size;      ///< start size, metres
        float spin;      ///< rotation speed, radians per second
        float rotation;  ///< radians
    };

    ParticleSystem() = default;
    /// The settings; the copy starts stopped and empty.
    ParticleSystem(const ParticleSystem& other);

    /// Starts a new cycle from its beginning (also when already playing; living particles stay).
    void Play();
    /// Ends emission; living particles fly on unless `clear`.
    void Stop(bool clear = false);
    void Clear() { state_.particles.clear(); }
    /// Emits particles at once, whether playing or not.
    void Emit(int count);
    bool IsPlaying() const { return state_.playing; }
    bool IsEmitting() const { return state_.emitting; }
    int particleCount() const { return static_cast<int>(state_.particles.size()); }
    const std::vector<Particle>& particles() const { return state_.particles; }
    /// Time into the current cycle, seconds.
    float cycleTime() const { return state_.cycleTime; }

    /// Advances the simulation; the update hook calls it with the frame time.
    void Simulate(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // Run-time state; a copy starts fresh.
    struct State {
        std::vector<Particle> particles;
        Random random{1};
        bool seeded = false;
        bool playing = false;
        bool emitting = false;
        float cycleTime = 0.0f;
        float rateCarry = 0.0f;
        size_t nextBurst = 0;
        uint32_t plays = 0;
    };

    void Spawn();
    void EmitBursts(float from, float to);
    void ReserveParticles();
    FreshOnCopy<State> state_;
};

}  // namespace sf
