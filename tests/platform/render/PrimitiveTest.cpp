/*
 * Checks the triangle meshes that BuildPrimitive makes, without opening a window. Each Case in the
 * table near the end runs through three parameterized tests, which build the shape at both detail
 * levels and look at its normals, winding, extents and vertex counts. The vertices are read three
 * at a time, each triple being one triangle. A separate plain test covers the stepping and limits
 * of CapsuleAspectStep.
 */
#include "platform/render/Primitive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace sf {
namespace {

// One row of the table. The aspect goes straight to BuildPrimitive, and half is what the built
// mesh must reach on each axis: a capsule of aspect 2 has to span -1 to 1 in y.
struct Case {
    Primitive primitive;
    float aspect;
    bool closed;
    glm::vec3 inside;  // a point inside the shape, for the facing check
    glm::vec3 half;    // expected half extents
};

class PrimitiveTest : public ::testing::TestWithParam<Case> {};

// The name is looked up by the enumerator's number, so the array must stay in the order of
// Primitive. The index keeps the two capsule rows apart, as Capsule2 and Capsule3, because
// GoogleTest needs unique names within a suite.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* const names[] = {"Box",  "Sphere", "Capsule", "Cylinder",
                                        "Cone", "Plane",  "Wedge",   "Arch"};
    return names[static_cast<int>(info.param.primitive)] + std::to_string(info.index);
}

TEST_P(PrimitiveTest, FlatFacesPointOutwardAndFillTheUnitBox) {
    const Case c = GetParam();
    for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Low}) {
        SCOPED_TRACE(detail == MeshDetail::Full ? "full detail" : "low detail");
        const MeshData mesh = BuildPrimitive(c.primitive, c.aspect, detail);
        ASSERT_FALSE(mesh.vertices.empty());
        // The loop below reads i + 1 and i + 2, so a count that is no multiple of three has to
        // stop the test here.
        ASSERT_EQ(mesh.vertices.size() % 3, 0u);
        glm::vec3 lo(1e9f), hi(-1e9f), areaNormal(0.0f);
        for (size_t i = 0; i < mesh.vertices.size(); i += 3) {
            const MeshVertex& a = mesh.vertices[i];
            const MeshVertex& b = mesh.vertices[i + 1];
            const MeshVertex& v = mesh.vertices[i + 2];
            // Flat: one normal per face, unit length, agreeing with the counter-clockwise winding.
            EXPECT_EQ(a.normal, b.normal);
            EXPECT_EQ(a.normal, v.normal);
            EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-4f);
            // The cross product of two edges points where the winding says and is twice the
            // triangle's area long, hence the half when it is summed.
            const glm::vec3 cross = glm::cross(b.position - a.position, v.position - a.position);
            EXPECT_GT(glm::dot(cross, a.normal), 0.0f);
            areaNormal += cross * 0.5f;
            for (const MeshVertex* p : {&a, &b, &v}) {
                lo = glm::min(lo, p->position);
                hi = glm::max(hi, p->position);
            }
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[k], -c.half[k], 1e-4f) << "axis " << k;
            EXPECT_NEAR(hi[k], c.half[k], 1e-4f) << "axis " << k;
        }
        // A closed surface's area-weighted normals cancel out.
        if (c.closed) {
            EXPECT_NEAR(glm::length(areaNormal), 0.0f, 1e-4f);
        }
    }
}

TEST_P(PrimitiveTest, ConvexShapesFaceAwayFromTheirInside) {
    const Case c = GetParam();
    if (c.primitive == Primitive::Arch || c.primitive == Primitive::Plane) {
        GTEST_SKIP() << "not convex";
    }
    for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Low}) {
        const MeshData mesh = BuildPrimitive(c.primitive, c.aspect, detail);
        for (size_t i = 0; i < mesh.vertices.size(); i += 3) {
            const MeshVertex& v = mesh.vertices[i];
            // One corner is enough, since all three lie in the face's plane. A negative value
            // would mean that the inside point is in front of the face; the small tolerance
            // absorbs rounding.
            EXPECT_GE(glm::dot(v.normal, v.position - c.inside), -1e-5f);
        }
    }
}

TEST_P(PrimitiveTest, LowDetailCutsRoundShapesToFewerFaces) {
    const Case c = GetParam();
    const size_t full = BuildPrimitive(c.primitive, c.aspect, MeshDetail::Full).vertices.size();
    const size_t low = BuildPrimitive(c.primitive, c.aspect, MeshDetail::Low).vertices.size();
    const bool round = c.primitive == Primitive::Sphere || c.primitive == Primitive::Capsule ||
                       c.primitive == Primitive::Cylinder || c.primitive == Primitive::Cone;
    // At most two thirds of the vertices may remain: 300 at full detail allow 200 at low.
    if (round)
        EXPECT_LE(low * 3, full * 2);
    else
        EXPECT_EQ(low, full);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest,
    ::testing::Values(
        Case{Primitive::Box, 1, true, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        Case{Primitive::Sphere, 1, true, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        Case{Primitive::Capsule, 2, true, {0, 0, 0}, {0.5f, 1.0f, 0.5f}},
        Case{Primitive::Capsule, 0.3f, true, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},  // at least a ball
        Case{Primitive::Cylinder, 1, true, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        Case{Primitive::Cone, 1, true, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        Case{Primitive::Plane, 1, false, {0, -1, 0}, {0.5f, 0.0f, 0.5f}},
        Case{Primitive::Wedge, 1, true, {0, -0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}},
        Case{Primitive::Arch, 1, true, {0, 0, 0}, {0.5f, 0.5f, 0.5f}}),
    CaseName);

TEST(PrimitiveAspectTest, CapsuleHeightsAreCachedInQuarterSteps) {
    EXPECT_FLOAT_EQ(CapsuleAspectStep(0.5f), 1.0f);
    // 2.1 lies nearer to 2.0 than to 2.25, while 2.2 lies nearer to 2.25. Results stay within 1
    // and 16, and NaN has to give 1.
    EXPECT_FLOAT_EQ(CapsuleAspectStep(2.1f), 2.0f);
    EXPECT_FLOAT_EQ(CapsuleAspectStep(2.2f), 2.25f);
    EXPECT_FLOAT_EQ(CapsuleAspectStep(1e9f), 16.0f);
    EXPECT_FLOAT_EQ(CapsuleAspectStep(std::nanf("")), 1.0f);
}

}  // namespace
}  // namespace sf
