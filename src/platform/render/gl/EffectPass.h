#pragma once
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/gl/Shader.h"

namespace sf {
class ParticleSystem;
class TrailRenderer;
struct EnvironmentSettings;
}  // namespace sf

namespace sf::gl {

/// Particles and trails: camera-facing geometry rebuilt on the CPU every frame and drawn with
/// blending after the opaque scene.
class EffectPass {
public:
    EffectPass() = default;
    ~EffectPass() { Release(); }
    EffectPass(const EffectPass&) = delete;
    EffectPass& operator=(const EffectPass&) = delete;

    bool Init();
    void Release();

    /// Starts a frame seen from a camera at `eye` with the view's right and up axes.
    void Begin(const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up);
    void Add(const ParticleSystem& system);
    void Add(const TrailRenderer& trail, double now);
    /// Draws what was added, farthest group first.
    void Draw(const glm::mat4& view, const glm::mat4& projection, const EnvironmentSettings& env);
    int particleCount() const { return particles_; }

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        uint32_t color;
    };
    struct Group {
        uint32_t first, count;
        bool additive, round;
        float distance;
    };

    Shader shader_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Group> groups_;
    glm::vec3 eye_{0.0f}, right_{1, 0, 0}, up_{0, 1, 0};
    int particles_ = 0;
};

}  // namespace sf::gl
