/*
 * Turns a list of placed shapes into one vertex buffer and draws it with a single call. Build
 * transforms each shape's corners on the CPU, records the bounds and counts on the way, and
 * uploads the result once; Draw then only picks how many vertices to use. Build, Release and Draw
 * need the GL context current once there is something to upload, delete or draw.
 */
#include "platform/render/gl/StaticBatch.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/render/gl/GlCheck.h"

namespace sf::gl {

void StaticBatch::Build(const std::vector<Part>& parts, GLuint identity) {
    // Also resets the counters, which the loops below add to.
    Release();
    // Shapes are built once per kind; capsules differ by their height step.
    std::map<std::pair<int, float>, MeshData> shapes;
    std::vector<StaticVertex> out;
    // The bounds start inside out, so the first vertex sets both. With no parts they stay that
    // way: ask empty() before using them.
    min_ = glm::vec3(1e30f);
    max_ = glm::vec3(-1e30f);
    // Pass 0 takes the casters and pass 1 the rest. Parts A (casts), B (does not) and C (casts) of
    // 36 vertices each end up as A, C, B, with casterVertices_ at 72 and vertices_ at 108.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Part& p : parts) {
            if (p.castShadows != (pass == 0))
                continue;
            casterParts_ += pass == 0;
            const float step =
                p.primitive == Primitive::Capsule ? CapsuleAspectStep(p.aspect) : 1.0f;
            auto key = std::make_pair(static_cast<int>(p.primitive), step);
            auto it = shapes.find(key);
            if (it == shapes.end())
                it = shapes.emplace(key, BuildPrimitive(p.primitive, step)).first;
            for (const MeshVertex& v : it->second.vertices) {
                const glm::vec3 world = glm::vec3(p.instance.model * glm::vec4(v.position, 1.0f));
                min_ = glm::min(min_, world);
                max_ = glm::max(max_, world);
                out.push_back({world, p.instance.color, p.instance.emissive});
            }
        }
        if (pass == 0)
            casterVertices_ = static_cast<GLsizei>(out.size());
    }
    vertices_ = static_cast<GLsizei>(out.size());
    parts_ = static_cast<int>(parts.size());
    // No GL objects are made for an empty batch; vao_ stays 0 and Draw returns 0.
    if (out.empty())
        return;

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(out.size() * sizeof(StaticVertex)),
                 out.data(), GL_STATIC_DRAW);
    const auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    constexpr GLsizei stride = sizeof(StaticVertex);
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(StaticVertex, position)));
    glEnableVertexAttribArray(kColorAttribute);
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(StaticVertex, color)));
    glEnableVertexAttribArray(kEmissiveAttribute);
    glVertexAttribPointer(kEmissiveAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(StaticVertex, emissive)));
    // Already in world space: the one instance is the identity.
    EnableInstanceAttributes(false);
    // The identity buffer remains the caller's: Release deletes only vao_ and vbo_.
    PointInstanceAttributes(identity, 0, false);
    glBindVertexArray(0);
    CheckErrors("static batch");
}

void StaticBatch::Release() {
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    // Zeroed names make a second Release, such as the destructor's, delete nothing.
    vao_ = vbo_ = 0;
    vertices_ = casterVertices_ = 0;
    parts_ = casterParts_ = 0;
}

int StaticBatch::Draw(bool castersOnly) const {
    const GLsizei count = castersOnly ? casterVertices_ : vertices_;
    if (!vao_ || count == 0)
        return 0;
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, count, 1);
    return count / 3;
}

}  // namespace sf::gl
