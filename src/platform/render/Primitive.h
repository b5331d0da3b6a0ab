#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace sf {

/// The procedural shapes meshes are built from. Each fits the unit box centred on the origin
/// (-0.5..0.5 on every axis) unless noted, so a renderer's size is its bounding box.
enum class Primitive {
    Box,
    Sphere,    ///< low-poly geodesic ball
    Capsule,   ///< along y; the hemispheres keep their shape whatever the height
    Cylinder,  ///< along y
    Cone,      ///< base at y = -0.5, tip at +0.5
    Plane,     ///< flat square in x/z at y = 0, facing +y
    Wedge,     ///< a ramp: height 0 at z = -0.5 rising to full height at +0.5
    Arch,      ///< a gate in the x/y plane: two legs under a half ring
};

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

/// Triangles (three vertices each, counter-clockwise seen from outside) with flat normals.
struct MeshData {
    std::vector<MeshVertex> vertices;
};

/// A mesh whose triangles share their corners: what the GPU draws. Faces stay flat, as the
/// renderer finds each face's normal from the face itself.
struct IndexedMesh {
    std::vector<glm::vec3> positions;
    std::vector<uint16_t> indices;  ///< three per triangle, same winding as the source
};

/// Joins the corners of a triangle list that lie at the same place.
IndexedMesh ShareCorners(const MeshData& mesh);

/// A capsule's height over its diameter, rounded to the steps meshes are cached at (>= 1).
float CapsuleAspectStep(float heightOverDiameter);

/// How finely a primitive's round parts are cut.
enum class MeshDetail {
    Full,  ///< near the camera
    Low,   ///< far away and in the shadow map: about half the faces, the same outline size
};

/// Builds a primitive. `aspect` is used by the capsule only: its height over its diameter.
MeshData BuildPrimitive(Primitive primitive, float aspect = 1.0f,
                        MeshDetail detail = MeshDetail::Full);

}  // namespace sf
