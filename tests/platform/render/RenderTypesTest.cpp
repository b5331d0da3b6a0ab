/*
 * Takes one effect written as JSON through the path content files use and checks what comes out.
 * RegisterRenderTypes fills the registry, Resources builds a template from the text, and the
 * engine clones it into a live node. The fields of the clone's components are compared with the
 * text, and at the end the effect runs until it switches itself off.
 */
#include "platform/render/RenderTypes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/TrailRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {
namespace {

// The type and field names must match those registered by RegisterRenderTypes, and enumerators are
// written by name. With a rate of 0, the burst of twelve at time 0 is the only source of
// particles.
constexpr const char* kEffect = R"({
    "name": "Explosion",
    "components": [
        {"type": "MeshRenderer", "primitive": "Sphere", "color": [1, 0.5, 0, 1],
         "size": [2, 2, 2], "emissive": [0.5, 0.2, 0], "castShadows": false},
        {"type": "ParticleSystem", "looping": false, "duration": 0.5, "rate": 0,
         "bursts": [{"time": 0, "count": 12}], "lifetime": [0.4, 0.6],
         "colorOverLife": {"keys": [{"time": 0, "color": [1, 1, 0, 1]},
                                    {"time": 1, "color": [1, 0, 0, 0]}]},
         "additive": true, "deactivateWhenFinished": true},
        {"type": "TrailRenderer", "time": 0.25, "startWidth": 0.5},
        {"type": "PostProcessVolume", "weight": 0.5, "settings": {"exposure": 1, "tint": [1, 0.9, 0.8]}},
        {"type": "Environment", "settings": {"fogStart": 10, "fogEnd": 20}}
    ],
    "children": [
        {"name": "Eye", "components": [
            {"type": "Camera", "fieldOfView": 40, "clearMode": "SolidColor",
             "backgroundColor": [0, 0, 0, 1], "depth": 2}]}
    ]
})";

TEST(RenderTypesTest, ContentFilesBuildRenderComponents) {
    EngineSettings s;
    s.deterministic = true;
    Engine engine(s);
    TypeRegistry registry;
    // The types have to be known before the template is loaded, because the text refers to them by
    // name.
    RegisterRenderTypes(registry);
    auto& resources = engine.AddSystem<Resources>(
        engine, DataFolder(std::filesystem::path(STILLFIRE_DATA_DIR)), registry);
    Node* original = resources.LoadTemplateFromString(kEffect, "Explosion.json");
    ASSERT_NE(original, nullptr);
    // The checks look at the clone, so they cover the copying of the fields as well as the
    // reading.
    Node* fx = engine.Clone(*original);

    auto* mesh = fx->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->primitive, Primitive::Sphere);
    EXPECT_EQ(mesh->size, glm::vec3(2));
    EXPECT_FALSE(mesh->castShadows);
    auto* ps = fx->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 12);
    ASSERT_EQ(ps->colorOverLife.keys.size(), 2u);
    // Halfway between the keys (1, 1, 0, 1) and (1, 0, 0, 0), green and alpha are both at one
    // half.
    EXPECT_EQ(ps->colorOverLife.Evaluate(0.5f), Color(1, 0.5f, 0, 0.5f));
    EXPECT_TRUE(ps->additive);
    EXPECT_FLOAT_EQ(fx->GetComponent<TrailRenderer>()->time, 0.25f);
    auto* volume = fx->GetComponent<PostProcessVolume>();
    EXPECT_FLOAT_EQ(volume->settings.exposure, 1.0f);
    EXPECT_FLOAT_EQ(volume->settings.tint.z, 0.8f);
    EXPECT_FLOAT_EQ(volume->weight, 0.5f);
    EXPECT_FLOAT_EQ(fx->GetComponent<Environment>()->settings.fogEnd, 20.0f);
    auto* cam = fx->Find("Eye")->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->clearMode, CameraClear::SolidColor);
    EXPECT_FLOAT_EQ(cam->depth, 2.0f);

    // The frames have to outlast the duration of 0.5 and the longest particle life of 0.6. The
    // particle system's deactivateWhenFinished then turns off the whole node, other components
    // included.
    engine.RunFrames(60);  // a one-shot effect runs out and puts itself away
    EXPECT_FALSE(fx->activeSelf());
}

}  // namespace
}  // namespace sf
