#pragma once
#include <array>
#include <cstddef>

#include "platform/render/gl/GlApi.h"

#include "platform/render/Primitive.h"

namespace sf::gl {

/// The GPU copies of the procedural meshes: every primitive at both details and every capsule
/// step, built together into one buffer of corner positions and one of triangle indices that
/// one vertex array reads. Draws then switch no buffers from mesh to mesh, and GL holds one
/// set of objects rather than one per mesh. The vertex array reads the per-instance attributes
/// (see InstanceLayout.h) from whatever instance buffer a draw points it at.
class MeshCache {
public:
    struct Mesh {
        GLsizei count = 0;       ///< indices (three per triangle)
        size_t indexOffset = 0;  ///< bytes into the index buffer
    };
    MeshCache() = default;
    ~MeshCache() { Release(); }
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// The mesh of a primitive; `aspect` matters for capsules only (see CapsuleAspectStep).
    /// The first call builds them all.
    const Mesh& Get(Primitive primitive, float aspect, MeshDetail detail = MeshDetail::Full);
    /// Builds every mesh Get can return, so that no shape met later in play (a limb stretched
    /// to a new step, a runner turning low detail) builds one in the middle of a frame.
    void BuildAll();
    void Release();
    bool built() const { return vao_ != 0; }

    /// Binds the vertex array all meshes share (draws then point its instance attributes).
    void Bind() const { glBindVertexArray(vao_); }
    /// Draws `instances` copies of a mesh; the shared vertex array must be bound.
    void Draw(const Mesh& mesh, GLsizei instances) const {
        glDrawElementsInstanced(GL_TRIANGLES, mesh.count, indexType_,
                                reinterpret_cast<const void*>(mesh.indexOffset), instances);
    }

private:
    static constexpr int kPrimitives = 8;
    static constexpr int kCapsuleSteps = 61;  // 1 to 16 in quarters
    static constexpr int kShapes = kPrimitives + kCapsuleSteps;
    static int Slot(Primitive primitive, float aspect, MeshDetail detail);

    std::array<Mesh, 2 * kShapes> meshes_{};
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLenum indexType_ = GL_UNSIGNED_SHORT;
};

}  // namespace sf::gl
