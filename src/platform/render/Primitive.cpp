/*
 * Generates the triangles of each primitive shape in code. BuildPrimitive picks a recipe, and the
 * recipes hand convex blocks, profiles turned about y or single triangles to Builder, where every
 * face ends in Tri, which settles winding and normal. ShareCorners is a separate later step that
 * turns such a triangle list into an indexed mesh, dropping the normals.
 */
#include "platform/render/Primitive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace sf {
namespace {

constexpr float kPi = 3.14159265358979f;

// Appends triangles to a MeshData it holds by reference, so that mesh must outlive it. Callers may
// list corners in either turning direction, but each piece needs a reference point on the inner
// side of all its faces.
class Builder {
public:
    explicit Builder(MeshData& out) : out_(out) {}

    /// A flat triangle of a convex piece; turned so its normal points away from `inside`.
    void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& inside) {
        // The cross product's length is twice the triangle's area, so it serves both the
        // degenerate test and the normal.
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len < 1e-9f)
            return;  // degenerate (a pole of a lathe)
        n /= len;
        // The face's centre seen from the inner point shows which way is out. Swapping two corners
        // along with negating the normal keeps the winding in agreement with it.
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
            std::swap(b, c);
            n = -n;
        }
        out_.vertices.push_back({a, n});
        out_.vertices.push_back({b, n});
        out_.vertices.push_back({c, n});
    }
    /// A quad a-b-c-d around its edge.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              const glm::vec3& inside) {
        // When two neighbouring corners coincide, one half has no area and Tri drops it, so the
        // quad becomes a single triangle. The cone's tip and the wedge's sides rely on this.
        Tri(a, b, c, inside);
        Tri(a, c, d, inside);
    }
    /// A convex eight-cornered block: corners 0-3 one end, 4-7 the other, in the same order.
    void Block(const std::array<glm::vec3, 8>& p) {
        // The mean of the corners lies inside any convex block, which makes it a valid inner point
        // for all six faces.
        glm::vec3 centre(0.0f);
        for (const auto& v : p)
            centre += v / 8.0f;
        Quad(p[0], p[1], p[2], p[3], centre);
        Quad(p[4], p[5], p[6], p[7], centre);
        for (int i = 0; i < 4; ++i) {
            // Wraps round so the last side joins corners 3 and 0 with 4 and 7.
            const int j = (i + 1) % 4;
            Quad(p[i], p[j], p[j + 4], p[i + 4], centre);
        }
    }
    void Box(const glm::vec3& lo, const glm::vec3& hi) {
        Block({glm::vec3(lo.x, lo.y, lo.z), glm::vec3(hi.x, lo.y, lo.z),
               glm::vec3(hi.x, hi.y, lo.z), glm::vec3(lo.x, hi.y, lo.z),
               glm::vec3(lo.x, lo.y, hi.z), glm::vec3(hi.x, lo.y, hi.z),
               glm::vec3(hi.x, hi.y, hi.z), glm::vec3(lo.x, hi.y, hi.z)});
    }
    /// A solid of revolution about y from a profile of (radius, y) points, top to bottom.
    void Lathe(const std::vector<glm::vec2>& profile, int sides) {
        // The origin is the inner point for every face, so a profile must wrap around it with no
        // part facing back towards it.
        const glm::vec3 inside(0.0f);
        auto at = [&](const glm::vec2& p, int s) {
            // The modulo brings the last side back to exactly angle 0, so the seam closes without
            // a rounding gap.
            const float a = 2.0f * kPi * static_cast<float>(s % sides) / static_cast<float>(sides);
            return glm::vec3(std::sin(a) * p.x, p.y, std::cos(a) * p.x);
        };
        for (size_t i = 0; i + 1 < profile.size(); ++i)
            for (int s = 0; s < sides; ++s)
                Quad(at(profile[i], s), at(profile[i], s + 1), at(profile[i + 1], s + 1),
                     at(profile[i + 1], s), inside);
    }

private:
    MeshData& out_;
};

void BuildSphere(Builder& b, bool split) {
    // Icosahedron split once: 80 faces read as a ball and still look hand-cut. Far away the
    // plain icosahedron's 20 do.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    // The twelve corners of an icosahedron, all equally far from the origin; t is the golden
    // ratio.
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // The plain icosahedron is widened until its corners reach the unit box, like the ball's.
    const float reach = split ? 0.5f : 0.5f * std::sqrt(1.0f + t * t) / t;
    // The split ball touches the box at edge midpoints such as (0, t, 0), so radius 0.5 is enough.
    // The plain one has no corner on an axis: its radius of about 0.588 brings the largest
    // coordinate, 0.588 * 1.618 / 1.902, to 0.5.
    auto onBall = [&](const glm::vec3& p) { return glm::normalize(p) * reach; };
    for (const auto& f : faces) {
        const glm::vec3 a = onBall(v[f[0]]), c = onBall(v[f[1]]), e = onBall(v[f[2]]);
        if (!split) {
            b.Tri(a, c, e, glm::vec3(0.0f));
            continue;
        }
        // Edge midpoints are pushed out to the ball, and each face becomes three corner triangles
        // and a middle one. Neighbouring faces get the same midpoint for their common edge, so no
        // cracks open.
        const glm::vec3 ab = onBall(a + c), bc = onBall(c + e), ca = onBall(e + a);
        const glm::vec3 o(0.0f);
        b.Tri(a, ab, ca, o);
        b.Tri(ab, c, bc, o);
        b.Tri(ca, bc, e, o);
        b.Tri(ab, bc, ca, o);
    }
}

void BuildCapsule(Builder& b, float aspect, int rings, int sides) {
    // The diameter is 1, so the height equals the aspect: aspect 2 gives a half cylinder of 0.5
    // and ends at y = 1 and -1. At aspect 1 the two equator points coincide and Tri drops the
    // empty band between them.
    const float halfCylinder = (aspect - 1.0f) * 0.5f;
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        // Runs from the top pole down to the equator, with 3 rings at 90, 60, 30 and 0 degrees;
        // the second loop goes on to the bottom pole.
        const float a = 0.5f * kPi * static_cast<float>(rings - i) / rings;
        profile.push_back({0.5f * std::cos(a), halfCylinder + 0.5f * std::sin(a)});
    }
    for (int i = 0; i <= rings; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / rings;
        profile.push_back({0.5f * std::cos(a), -halfCylinder - 0.5f * std::sin(a)});
    }
    b.Lathe(profile, sides);  // a multiple of four reaches the box on x and z
}

void BuildArch(Builder& b) {
    const float outer = 0.5f, inner = 0.35f;
    b.Box({-outer, -0.5f, -0.5f}, {-inner, 0.0f, 0.5f});
    b.Box({inner, -0.5f, -0.5f}, {outer, 0.0f, 0.5f});
    const int segments = 8;
    // A half ring is not convex, so it is cut into eight blocks of 22.5 degrees, each with its own
    // inner point.
    for (int i = 0; i < segments; ++i) {
        const float a0 = kPi * static_cast<float>(i) / segments;
        const float a1 = kPi * static_cast<float>(i + 1) / segments;
        auto p = [](float r, float a, float z) {
            return glm::vec3(std::cos(a) * r, std::sin(a) * r * 1.0f, z);
        };
        b.Block({p(inner, a0, -0.5f), p(outer, a0, -0.5f), p(outer, a1, -0.5f), p(inner, a1, -0.5f),
                 p(inner, a0, 0.5f), p(outer, a0, 0.5f), p(outer, a1, 0.5f), p(inner, a1, 0.5f)});
    }
}

}  // namespace

IndexedMesh ShareCorners(const MeshData& mesh) {
    IndexedMesh out;
    // Corners are joined on a fine grid; the shapes are small and built once.
    std::map<std::array<int64_t, 3>, uint16_t> seen;
    for (const MeshVertex& v : mesh.vertices) {
        // Positions are compared as whole steps of 1e-5, because the same corner worked out by two
        // faces may differ in its last bits.
        const std::array<int64_t, 3> key = {std::llround(v.position.x * 1e5),
                                            std::llround(v.position.y * 1e5),
                                            std::llround(v.position.z * 1e5)};
        // The size before the insertion is the new corner's index, and a known corner keeps its
        // first one. A box goes from 36 vertices to 8 positions and 36 indices. Indices have 16
        // bits, so a mesh may have at most 65536 distinct corners.
        auto [it, added] = seen.emplace(key, static_cast<uint16_t>(out.positions.size()));
        if (added)
            out.positions.push_back(v.position);
        out.indices.push_back(it->second);
    }
    return out;
}

float CapsuleAspectStep(float heightOverDiameter) {
    // Written as a negation so that NaN also ends up at 1.
    if (!(heightOverDiameter > 1.0f))
        return 1.0f;
    // Rounds to quarters and stops at 16: 1.6 becomes 6.4, then 6, then 1.5.
    return std::min(std::round(heightOverDiameter * 4.0f) / 4.0f, 16.0f);
}

MeshData BuildPrimitive(Primitive primitive, float aspect, MeshDetail detail) {
    MeshData mesh;
    Builder b(mesh);
    const bool full = detail == MeshDetail::Full;
    const int sides = full ? 12 : 8;
    switch (primitive) {
        case Primitive::Box:
            b.Box(glm::vec3(-0.5f), glm::vec3(0.5f));
            break;
        case Primitive::Sphere:
            BuildSphere(b, full);
            break;
        case Primitive::Capsule:
            // Rounding here as well makes the mesh match its step even if the caller passes a raw
            // ratio; a rounded one stays the same.
            BuildCapsule(b, CapsuleAspectStep(aspect), full ? 3 : 2, sides);
            break;
        case Primitive::Cylinder:
            // The profile starts and ends on the axis, which closes the body with flat caps.
            b.Lathe({{0.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {0.0f, -0.5f}}, sides);
            break;
        case Primitive::Cone:
            b.Lathe({{0.0f, 0.5f}, {0.5f, -0.5f}, {0.0f, -0.5f}}, sides);
            break;
        case Primitive::Plane: {
            // A flat square has no inside, so a point below it stands in and turns the face
            // towards +y.
            const glm::vec3 below(0.0f, -1.0f, 0.0f);
            b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, below);
            break;
        }
        case Primitive::Wedge: {
            const glm::vec3 a(-0.5f, -0.5f, -0.5f), c(0.5f, -0.5f, -0.5f);
            // The first four corners are the base and the last four the top, which meets the base
            // at z = -0.5 by repeating a and c. The side there has no area and is dropped, and the
            // two beside it become triangles.
            b.Block({a, c, glm::vec3(0.5f, -0.5f, 0.5f), glm::vec3(-0.5f, -0.5f, 0.5f), a, c,
                     glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(-0.5f, 0.5f, 0.5f)});
            break;
        }
        case Primitive::Arch:
            BuildArch(b);
            break;
    }
    return mesh;
}

}  // namespace sf
