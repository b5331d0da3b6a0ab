#pragma once
#include <map>
#include <tuple>

#include <epoxy/gl.h>

#include "platform/render/Primitive.h"

namespace sf::gl {

/// The GPU copies of the procedural meshes, built on first use and kept until Release. Each
/// mesh's vertex array reads shared corner positions and triangle indices from its own
/// buffers and the per-instance attributes (see InstanceLayout.h) from whatever instance
/// buffer a draw points it at.
class MeshCache {
public:
    struct Mesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ebo = 0;
        GLsizei count = 0;  ///< indices (three per triangle)
    };
    MeshCache() = default;
    ~MeshCache() { Release(); }
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// The mesh of a primitive; `aspect` matters for capsules only (see CapsuleAspectStep).
    const Mesh& Get(Primitive primitive, float aspect, MeshDetail detail = MeshDetail::Full);
    void Release();
    size_t size() const { return meshes_.size(); }

private:
    std::map<std::tuple<int, int, int>, Mesh> meshes_;
};

}  // namespace sf::gl
