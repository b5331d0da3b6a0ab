#include "platform/render/gl/MeshCache.h"

#include <cmath>
#include <cstddef>

#include "platform/render/gl/GlCheck.h"
#include "platform/render/gl/InstanceLayout.h"

namespace sf::gl {

const MeshCache::Mesh& MeshCache::Get(Primitive primitive, float aspect, MeshDetail detail) {
    const float step = primitive == Primitive::Capsule ? CapsuleAspectStep(aspect) : 1.0f;
    const std::tuple<int, int, int> key(static_cast<int>(primitive),
                                        static_cast<int>(std::lround(step * 4.0f)),
                                        static_cast<int>(detail));
    auto it = meshes_.find(key);
    if (it != meshes_.end())
        return it->second;

    const IndexedMesh data = ShareCorners(BuildPrimitive(primitive, step, detail));
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.positions.size() * sizeof(glm::vec3)),
                 data.positions.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    EnableInstanceAttributes(true);
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m.count = static_cast<GLsizei>(data.indices.size());
    CheckErrors("mesh upload");
    return meshes_.emplace(key, m).first->second;
}

void MeshCache::Release() {
    for (auto& [key, m] : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    meshes_.clear();
}

}  // namespace sf::gl
