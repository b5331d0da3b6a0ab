#pragma once
#include <cstddef>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sf::gl {

// Vertex attribute locations shared by the mesh and shadow programs and the vertex arrays
// that feed them (the numbers appear in ShaderSources.cpp too).
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kNormalAttribute = 1;
constexpr GLuint kModelAttribute = 2;         ///< a mat4: locations 2 to 5
constexpr GLuint kNormalMatrixAttribute = 6;  ///< a mat3: locations 6 to 8
constexpr GLuint kColorAttribute = 9;
constexpr GLuint kEmissiveAttribute = 10;

/// What one drawn copy of a mesh brings: where it is and what its surface looks like.
struct Instance {
    glm::mat4 model;
    glm::vec3 normalMatrix[3];  ///< columns
    glm::vec4 color;
    /// rgb: light the surface gives off; a: 1 when it receives shadows, else 0.
    glm::vec4 emissive;
};

/// A vertex of merged static geometry: already in world space, its surface in the vertex.
struct StaticVertex {
    glm::vec3 position;
    glm::vec3 normal;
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
