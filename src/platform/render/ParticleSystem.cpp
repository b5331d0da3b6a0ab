/*
 * Runs a particle effect on the CPU: Play seeds the random source and starts a cycle, and Simulate
 * ages and moves the living particles, then emits new ones through Emit and Spawn. Everything that
 * changes while it runs sits in state_, apart from the authored settings. Update drives Simulate
 * from the engine's frame time, and playing ends once emission has stopped and the last particle
 * has died.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace sf {
namespace {

constexpr float kPi = 3.14159265358979f;

uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

/// A unit vector within `angleDeg` of `axis` (uniform over the spherical cap).
glm::vec3 InCone(Random& r, const glm::vec3& axis, float angleDeg) {
    // Drawing the cosine evenly between cosMax and 1 is what makes the spread uniform over the
    // cap; drawing the angle evenly would crowd the axis. At 60 degrees cosMax is 0.5, so a draw
    // of 0.5 gives a cosine of 0.75.
    const float cosMax = std::cos(glm::radians(std::clamp(angleDeg, 0.0f, 180.0f)));
    const float cosT = 1.0f - r.Value() * (1.0f - cosMax);
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = r.Value() * 2.0f * kPi;
    // The helper must not be near parallel to the axis, or the cross product shrinks towards zero
    // and cannot be normalised.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 v = glm::cross(axis, u);
    return axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
}

}  // namespace

// Only the settings are copied: state_ is left out of the initialiser list, so a copy starts
// without the source's particles or play count.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : RenderComponent(other), ParticleSettings(other) {
    ReserveParticles();
}

void ParticleSystem::ReserveParticles() {
    // Beyond a bound a very large authored maximum grows the list as it fills instead.
    constexpr int kReserveLimit = 4096;
    // The lower clamp matters too: a negative maximum cast to size_t would ask for an enormous
    // reserve.
    state_.particles.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kReserveLimit)));
}

void ParticleSystem::Awake() {
    ReserveParticles();  // a system made in place rather than copied
}

void ParticleSystem::Play() {
    // Seeded per play from the seed, the play count and where it plays, so pooled copies of
    // one effect differ while every run repeats exactly.
    const glm::vec3 at = node() ? node()->position() : glm::vec3(0.0f);
    uint64_t s = seed;
    s = s * 0x9E3779B97F4A7C15ull + state_.plays++;
    s = s * 0x9E3779B97F4A7C15ull + Bits(at.x);
    s = s * 0x9E3779B97F4A7C15ull + (static_cast<uint64_t>(Bits(at.y)) << 32 | Bits(at.z));
    state_.random.Seed(s);
    state_.seeded = true;
    state_.playing = true;
    state_.emitting = true;
    state_.cycleTime = 0.0f;
    state_.rateCarry = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    // Living particles play out unless cleared; Simulate then drops the playing flag when the last
    // one dies.
    state_.emitting = false;
    if (clear)
        state_.particles.clear();
    if (state_.particles.empty())
        state_.playing = false;
}

void ParticleSystem::Emit(int count) {
    // Emit may come before any Play, so it falls back to the plain seed.
    if (!state_.seeded) {
        state_.random.Seed(seed);
        state_.seeded = true;
    }
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(state_.particles.size()) >= maxParticles)
        return;
    Random& r = state_.random;
    glm::vec3 origin(0.0f);
    glm::vec3 axis =
        glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
    if (const Node* n = node()) {
        origin = n->position();
        axis = glm::normalize(n->TransformDirection(axis));
    }
    // The order of the random draws below is part of the result: reordering or adding one changes
    // every later particle of a given seed.
    Particle p;
    p.position = origin;
    // A 180 degree cone covers the whole sphere, and the cube root spreads points evenly through
    // its volume instead of bunching them at the centre.
    if (radius > 0.0f)
        p.position += InCone(r, axis, 180.0f) * radius * std::cbrt(r.Value());
    p.velocity = InCone(r, axis, coneAngle) * r.Range(speed.x, speed.y);
    p.age = 0.0f;
    p.lifetime = std::max(r.Range(lifetime.x, lifetime.y), 1e-3f);
    p.size = r.Range(size.x, size.y);
    p.spin = r.Range(spin.x, spin.y);
    p.rotation = r.Value() * 2.0f * kPi;
    state_.particles.push_back(p);
}

void ParticleSystem::EmitBursts(float from, float to) {
    // The span is half open, so a burst on the boundary of two adjoining spans fires once, in the
    // later one.
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to)
            Emit(b.count);
}

void ParticleSystem::Simulate(float deltaTime) {
    const float dt = deltaTime > 0.0f ? deltaTime : 0.0f;

    // Age and move the living particles, keeping their order. Where nothing is shown they only
    // age: when the last one dies still decides when the system stops playing.
    auto& ps = state_.particles;
    const bool move = !node() || engine().presentation();
    // Floored at zero so that strong drag over a long step stops a particle rather than reversing
    // it: drag 4 over 0.5 s would otherwise give -1.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    size_t w = 0;
    for (size_t i = 0; i < ps.size(); ++i) {
        Particle p = ps[i];
        p.age += dt;
        if (p.age >= p.lifetime)
            continue;
        if (move) {
            p.velocity = (p.velocity + gravity * dt) * keep;
            p.position += p.velocity * dt;
            p.rotation += p.spin * dt;
        }
        ps[w++] = p;
    }
    ps.resize(w);

    if (state_.emitting) {
        float from = state_.cycleTime;
        float to = from + dt;
        const float cycle = std::max(duration, 1e-3f);
        auto emitSpan = [&](float a, float b) {
            EmitBursts(a, b);
            // The fraction carries over between steps: at rate 10 and steps of 0.016 s, the
            // seventh step reaches 1.12, emits one and keeps 0.12.
            state_.rateCarry += std::max(rate, 0.0f) * (b - a);
            const int n = static_cast<int>(state_.rateCarry);
            state_.rateCarry -= static_cast<float>(n);
            Emit(n);
        };
        if (!looping && to >= cycle) {
            emitSpan(from, cycle);
            state_.emitting = false;
            state_.cycleTime = cycle;
        } else {
            // A step may cross the end of one or more cycles: with a cycle of 1, going from 0.75
            // by 0.5 emits for 0.75 to 1, then for 0 to 0.25.
            while (to >= cycle) {
                emitSpan(from, cycle);
                from = 0.0f;
                to -= cycle;
            }
            emitSpan(from, to);
            state_.cycleTime = to;
        }
    }

    if (state_.playing && !state_.emitting && ps.empty())
        state_.playing = false;
}

void ParticleSystem::OnEnable() {
    if (!playOnEnable)
        return;
    Clear();
    Play();
}

void ParticleSystem::Update() {
    if (!state_.playing && state_.particles.empty())
        return;  // nothing to age, nothing to emit
    // Only the step in which playing ends switches the node off, so particles from a bare Emit
    // never do.
    const bool wasPlaying = state_.playing;
    Simulate(engine().deltaTime());
    if (wasPlaying && !state_.playing && deactivateWhenFinished)
        node()->SetActive(false);
}

}  // namespace sf
