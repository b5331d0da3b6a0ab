/*
 * Packs the procedural meshes into one vertex and one index buffer and finds each again by a
 * computed slot. Get builds the whole set when there is none, and Release empties it, so the next
 * Get builds anew. A draw needs the shared vertex array bound and its instance attributes pointed
 * at a buffer beforehand.
 */
#include "platform/render/gl/MeshCache.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/gl/GlCheck.h"
#include "platform/render/gl/InstanceLayout.h"

namespace sf::gl {

// Full and low detail sit side by side, at even and odd slots. Capsules are numbered after the
// plain primitives by quarter steps: step 2.5 gives 10 - 4 = 6, shape 14, slots 28 and 29.
int MeshCache::Slot(Primitive primitive, float aspect, MeshDetail detail) {
    int shape = static_cast<int>(primitive);
    if (primitive == Primitive::Capsule)
        shape = kPrimitives + static_cast<int>(std::lround(CapsuleAspectStep(aspect) * 4.0f)) - 4;
    return 2 * shape + (detail == MeshDetail::Low ? 1 : 0);
}

// A call that builds ends with no vertex array bound, so Bind belongs after it.
const MeshCache::Mesh& MeshCache::Get(Primitive primitive, float aspect, MeshDetail detail) {
    if (!built())
        BuildAll();
    return meshes_[static_cast<size_t>(Slot(primitive, aspect, detail))];
}

void MeshCache::BuildAll() {
    Release();
    constexpr Primitive kAll[] = {Primitive::Box,      Primitive::Sphere, Primitive::Capsule,
                                  Primitive::Cylinder, Primitive::Cone,   Primitive::Plane,
                                  Primitive::Wedge,    Primitive::Arch};
    static_assert(std::size(kAll) == kPrimitives);
    // Every shape's corners and triangles, their indices counted from the start of the one
    // buffer (GLES 3.0 draws have no base vertex).
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    // Appends one mesh. Its indices start from 0, so they are raised by the corners already
    // stored: after 24 corners, index 3 becomes 27.
    auto add = [&](Primitive p, float step, MeshDetail detail) {
        const IndexedMesh data = ShareCorners(BuildPrimitive(p, step, detail));
        Mesh& m = meshes_[static_cast<size_t>(Slot(p, step, detail))];
        m.count = static_cast<GLsizei>(data.indices.size());
        m.indexOffset = indices.size();  // in indices until the type is known
        const auto base = static_cast<uint32_t>(positions.size());
        positions.insert(positions.end(), data.positions.begin(), data.positions.end());
        for (const uint16_t i : data.indices)
            indices.push_back(base + i);
    };
    for (const MeshDetail detail : {MeshDetail::Full, MeshDetail::Low})
        for (const Primitive p : kAll) {
            if (p != Primitive::Capsule) {
                add(p, 1.0f, detail);
                continue;
            }
            for (int s = 0; s < kCapsuleSteps; ++s)
                add(p, 1.0f + 0.25f * static_cast<float>(s), detail);
        }

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(glm::vec3)),
                 positions.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    // The index buffer binding belongs to the vertex array, so this is done while vao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    // Sixteen-bit indices while every corner can be reached with them.
    const bool shortIndices = positions.size() <= 65536;
    // With 65536 corners the highest index is 65535, which still fits sixteen bits.
    indexType_ = shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    const size_t indexSize = shortIndices ? sizeof(uint16_t) : sizeof(uint32_t);
    if (shortIndices) {
        const std::vector<uint16_t> narrow(indices.begin(), indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * indexSize),
                     narrow.data(), GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * indexSize),
                     indices.data(), GL_STATIC_DRAW);
    }
    // Offsets become bytes, as glDrawElementsInstanced expects: 300 indices in is byte 600 or
    // 1200.
    for (Mesh& m : meshes_)
        m.indexOffset *= indexSize;
    EnableInstanceAttributes(true);
    // The vertex array goes first; unbinding the index buffer while it was bound would detach the
    // buffer from it.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    CheckErrors("mesh upload");
}

// Zeroing vao_ also makes built() false.
void MeshCache::Release() {
    if (ebo_)
        glDeleteBuffers(1, &ebo_);
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = ebo_ = 0;
    meshes_ = {};
}

}  // namespace sf::gl
