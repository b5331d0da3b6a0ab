#pragma once
#include <cstddef>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include "platform/render/gl/GlApi.h"

namespace sf::gl {

// Vertex attribute locations shared by the mesh and shadow programs and the vertex arrays
// that feed them (the numbers appear in ShaderSources.cpp too). Meshes bring positions only:
// the fragment shader finds each face's normal from the face, so corners are shared.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kModelAttribute = 1;  ///< a mat4: locations 1 to 4
constexpr GLuint kColorAttribute = 5;
constexpr GLuint kEmissiveAttribute = 6;

/// What one drawn copy of a mesh brings: where it is and what its surface looks like.
struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    /// rgb: light the surface gives off; a: 1 when it receives shadows, else 0.
    glm::vec4 emissive;
};

/// A vertex of merged static geometry: already in world space, its surface in the vertex.
struct StaticVertex {
    glm::vec3 position;
    glm::vec4 color;
    glm::vec4 emissive;
};

/// Enables the per-instance attributes on the bound vertex array with a divisor of one;
/// `withSurface` includes colour and emissive (merged geometry has them per vertex).
void EnableInstanceAttributes(bool withSurface);
/// Points the bound vertex array's per-instance attributes at `buffer`, starting with its
/// instance `first` (GL 3.3 and GLES 3.0 have no base instance for draws).
void PointInstanceAttributes(GLuint buffer, size_t first, bool withSurface);

}  // namespace sf::gl
