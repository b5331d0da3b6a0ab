#pragma once
#include <map>
#include <utility>

#include <epoxy/gl.h>

#include "platform/render/Primitive.h"

namespace sf::gl {

/// The GPU copies of the procedural meshes, built on first use and kept until Release.
class MeshCache {
public:
    struct Mesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLsizei count = 0;
    };
    MeshCache() = default;
    ~MeshCache() { Release(); }
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// The mesh of a primitive; `aspect` matters for capsules only (see CapsuleAspectStep).
    const Mesh& Get(Primitive primitive, float aspect);
    void Release();
    size_t size() const { return meshes_.size(); }

private:
    std::map<std::pair<int, int>, Mesh> meshes_;
};

}  // namespace sf::gl
