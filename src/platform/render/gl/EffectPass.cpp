/*
 * Turns particle systems and trails into camera-facing triangles on the CPU, then draws them
 * blended over the scene. Begin stores the camera axes that both Add overloads build with, so it
 * comes first in a frame; each Add appends triangles to vertices_ and at most one Group naming its
 * range. Finish sorts the groups and copies their vertices into sorted_, which is what Draw
 * uploads. vertices_ itself stays as added, so the triangle count holds after sorting.
 */
#include "platform/render/gl/EffectPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>

#include "platform/core/Node.h"
#include "platform/render/Environment.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/GlCheck.h"
#include "platform/render/gl/ShaderSources.h"

namespace sf::gl {

// Builds the shader first, so a failed build returns before a vertex array exists and vao_ stays
// 0.
bool EffectPass::Init() {
    if (!shader_.Build("effects", shaders::kEffectVertex, shaders::kEffectFragment))
        return false;
    // Room for several thousand particles from the start: reserved memory is not resident
    // until used, and effects first seen in play then take no allocation.
    constexpr size_t kVertexRoom = 6 * 4096, kGroupRoom = 512;
    vertices_.reserve(kVertexRoom);
    sorted_.reserve(kVertexRoom);
    groups_.reserve(kGroupRoom);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // Enabling is vertex array state and is done once; the pointers are set in Draw, when the
    // buffer is known.
    for (GLuint a = 0; a < 4; ++a)
        glEnableVertexAttribArray(a);
    glBindVertexArray(0);
    CheckErrors("effects init");
    return true;
}

// Needs vao_ bound. glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER,
// hence the bind first. The packed colour is normalised: a byte of 255 reaches the shader as 1.0.
void EffectPass::PointAttributes(GLuint buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          at(offsetof(Vertex, color)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, round)));
}

void EffectPass::Release() {
    buffers_.Release();
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    vao_ = 0;
    shader_.Release();
}

void EffectPass::Begin(const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up) {
    eye_ = eye;
    right_ = right;
    up_ = up;
    vertices_.clear();
    groups_.clear();
    particles_ = 0;
    drawCalls_ = 0;
}

// Grows at least twofold: with capacity 24576, size 24000 and 1200 more wanted, it reserves 49152,
// not 25200. sorted_ gets the same room, so Finish can copy without allocating. One free group
// slot is enough because an Add pushes no more than one.
void EffectPass::MakeRoom(size_t vertices) {
    const size_t need = vertices_.size() + vertices;
    if (need > vertices_.capacity()) {
        vertices_.reserve(std::max(need, 2 * vertices_.capacity()));
        sorted_.reserve(vertices_.capacity());
    }
    if (groups_.size() == groups_.capacity())
        groups_.reserve(std::max<size_t>(16, 2 * groups_.capacity()));
}

void EffectPass::Add(const ParticleSystem& system) {
    const auto& ps = system.particles();
    if (ps.empty())
        return;
    // Reserves for the system's limit, not its present count, so a system that is still filling up
    // does not cause repeated growth. The inner max keeps a negative limit from becoming a huge
    // size_t.
    MakeRoom(6 * std::max(ps.size(), static_cast<size_t>(std::max(system.maxParticles, 0))));
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    glm::vec3 centre(0.0f);
    for (const auto& p : ps) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const uint32_t color = PackRgba8(system.colorOverLife.Evaluate(t));
        // Half the edge length, since corners lie either side of the centre: size 2 with
        // sizeOverLife (1, 0) at t = 0.25 gives 0.75.
        const float half =
            0.5f * p.size *
            (system.sizeOverLife.x + (system.sizeOverLife.y - system.sizeOverLife.x) * t);
        // Turns the camera axes by the particle's rotation within the view plane; ax and ay stay
        // perpendicular, each `half` long when the axes are unit vectors.
        const float cs = std::cos(p.rotation) * half, sn = std::sin(p.rotation) * half;
        const glm::vec3 ax = right_ * cs + up_ * sn;
        const glm::vec3 ay = -right_ * sn + up_ * cs;
        const glm::vec3 a = p.position - ax - ay, b = p.position + ax - ay;
        const glm::vec3 c = p.position + ax + ay, d = p.position - ax + ay;
        const Vertex va{a, {0, 0}, color, 1}, vb{b, {1, 0}, color, 1}, vc{c, {1, 1}, color, 1},
            vd{d, {0, 1}, color, 1};
        vertices_.insert(vertices_.end(), {va, vb, vc, va, vc, vd});
        centre += p.position;
    }
    // The whole system sorts by its mean position, so its particles keep their own order among
    // themselves. The early return rules out a division by zero.
    centre /= static_cast<float>(ps.size());
    particles_ += static_cast<int>(ps.size());
    groups_.push_back({first, static_cast<uint32_t>(vertices_.size()) - first, system.additive,
                       glm::distance(centre, eye_), static_cast<uint32_t>(groups_.size())});
}

// A ribbon needs two points for one segment, and a positive time because age() divides by it.
void EffectPass::Add(const TrailRenderer& trail, double now) {
    const auto& pts = trail.points();
    if (pts.size() < 2 || trail.time <= 0)
        return;
    MakeRoom(6 * std::max(pts.size(), pts.capacity()));
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    // The cross product of the path direction and the line to the eye lies across the ribbon and
    // turns its face to the camera. The last point has no successor and uses the segment before
    // it. A path aimed straight at the eye, or two coinciding points, gives no usable length, so
    // right_ stands in.
    auto side = [&](size_t i) {
        const glm::vec3 tangent = i + 1 < pts.size() ? pts[i + 1].position - pts[i].position
                                                     : pts[i].position - pts[i - 1].position;
        glm::vec3 s = glm::cross(tangent, eye_ - pts[i].position);
        const float len = glm::length(s);
        return len > 1e-6f ? s / len : right_;
    };
    // 0 for a point laid now, 1 once it is trail.time old: with time 2, a point laid half a second
    // ago gives 0.25.
    auto age = [&](size_t i) {
        return std::clamp(static_cast<float>((now - pts[i].time) / trail.time), 0.0f, 1.0f);
    };
    // Neighbouring segments compute the same side, width and colour at their common point, so the
    // ribbon joins without gaps.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const float t0 = age(i), t1 = age(i + 1);
        const float w0 = 0.5f * (trail.startWidth + (trail.endWidth - trail.startWidth) * t0);
        const float w1 = 0.5f * (trail.startWidth + (trail.endWidth - trail.startWidth) * t1);
        const glm::vec3 s0 = side(i) * w0, s1 = side(i + 1) * w1;
        const uint32_t c0 = PackRgba8(trail.startColor + (trail.endColor - trail.startColor) * t0);
        const uint32_t c1 = PackRgba8(trail.startColor + (trail.endColor - trail.startColor) * t1);
        const glm::vec3 p0 = pts[i].position, p1 = pts[i + 1].position;
        // v runs across the ribbon for the soft edges.
        const Vertex a{p0 - s0, {0, 0}, c0, 0}, b{p0 + s0, {0, 1}, c0, 0},
            c{p1 + s1, {1, 1}, c1, 0}, d{p1 - s1, {1, 0}, c1, 0};
        vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    }
    groups_.push_back({first, static_cast<uint32_t>(vertices_.size()) - first, trail.additive,
                       glm::distance(pts.back().position, eye_),
                       static_cast<uint32_t>(groups_.size())});
}

void EffectPass::Finish() {
    // Farthest first; std::sort with the order as a tie-break needs no scratch memory.
    std::sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
    // Lay the vertices out in that order and join neighbours that blend alike.
    sorted_.clear();
    // Merges in place: `runs` never passes the group being read, so a write cannot overwrite one
    // still to come. Counts 6 and 12 that blend alike, then an additive 6, become ranges (0, 18)
    // and (18, 6).
    size_t runs = 0;
    for (const Group& g : groups_) {
        const uint32_t first = static_cast<uint32_t>(sorted_.size());
        sorted_.insert(sorted_.end(), vertices_.begin() + g.first,
                       vertices_.begin() + g.first + g.count);
        if (runs > 0 && groups_[runs - 1].additive == g.additive) {
            groups_[runs - 1].count += g.count;
        } else {
            groups_[runs] = g;
            groups_[runs].first = first;
            ++runs;
        }
    }
    groups_.resize(runs);
}

// Uses the ranges Finish wrote, which index sorted_ and not vertices_.
void EffectPass::Draw(const glm::mat4& view, const glm::mat4& projection,
                      const EnvironmentSettings& env) {
    if (groups_.empty() || !shader_.ok())
        return;
    glEnable(GL_DEPTH_TEST);
    // Effects are hidden by nearer opaque surfaces but write no depth, so they do not cut holes in
    // one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    shader_.Use();
    shader_.Set("uView", view);
    shader_.Set("uProjection", projection);
    shader_.Set("uFog", env.fog ? 1 : 0);
    shader_.Set("uFogColor", glm::vec3(env.fogColor));
    shader_.Set("uFogRange", glm::vec2(env.fogStart, env.fogEnd));
    const GLuint buffer = buffers_.Upload(sorted_.data(), sorted_.size() * sizeof(Vertex));
    glBindVertexArray(vao_);
    PointAttributes(buffer);
    for (const Group& g : groups_) {
        if (g.additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        shader_.Set("uAdditive", g.additive ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(g.first), static_cast<GLsizei>(g.count));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    // Depth writes must come back on: glClear obeys the mask and would otherwise leave the depth
    // buffer untouched.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    CheckErrors("effects");
}

}  // namespace sf::gl
