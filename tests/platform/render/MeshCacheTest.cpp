#include <gtest/gtest.h>

#include "RenderTestWindow.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/render/Primitive.h"
#include "platform/render/gl/MeshCache.h"

namespace sf {
namespace {

using MeshCacheTest = test::RenderTestWindow;

// All meshes share one index buffer: each shape must get its own run of it, with the
// triangles of its own primitive, detail and capsule step.
TEST_F(MeshCacheTest, EveryShapeHasItsOwnTrianglesInTheSharedBuffers) {
    window->MakeCurrent();
    gl::MeshCache cache;
    struct Shape {
        Primitive primitive;
        float aspect;
    };
    std::vector<Shape> shapes;
    for (const Primitive p : {Primitive::Box, Primitive::Sphere, Primitive::Cylinder,
                              Primitive::Cone, Primitive::Plane, Primitive::Wedge, Primitive::Arch})
        shapes.push_back({p, 1.0f});
    for (const float aspect : {0.5f, 1.0f, 1.1f, 1.4f, 2.6f, 7.75f, 16.0f})
        shapes.push_back({Primitive::Capsule, aspect});

    std::vector<std::pair<size_t, size_t>> runs;  // bytes of the index buffer
    for (const MeshDetail detail : {MeshDetail::Full, MeshDetail::Low})
        for (const Shape& s : shapes) {
            const gl::MeshCache::Mesh& mesh = cache.Get(s.primitive, s.aspect, detail);
            const size_t expected =
                ShareCorners(BuildPrimitive(s.primitive, s.aspect, detail)).indices.size();
            EXPECT_EQ(static_cast<size_t>(mesh.count), expected)
                << static_cast<int>(s.primitive) << " at " << s.aspect;
            // 1.0 and 1.1 round to one capsule step, 0.5 below it: the same mesh.
            if (s.primitive == Primitive::Capsule && s.aspect < 1.2f) {
                EXPECT_EQ(&mesh, &cache.Get(Primitive::Capsule, 1.0f, detail));
                continue;
            }
            runs.push_back(
                {mesh.indexOffset, mesh.indexOffset + 2 * static_cast<size_t>(mesh.count)});
        }
    std::sort(runs.begin(), runs.end());
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_LE(runs[i - 1].second, runs[i].first) << "two shapes share indices";
    EXPECT_TRUE(cache.built());
}

}  // namespace
}  // namespace sf
