/*
 * Builds a node tree with physics components from JSON text and checks that the values arrive. The
 * physics types are registered first, then Resources uses that registry to turn the text into a
 * template, and the template is cloned into the scene. The clone is what the checks read, so they
 * cover both the loading and the copying of fields.
 */
#include "PhysicsFixture.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"

namespace {
using sftest::PhysicsTest;

// The numbers within each component differ, so two swapped fields would be noticed. The disabled
// sphere and the plane are there for the membership checks.
constexpr const char* kObstacle = R"({
    "name": "Rock", "layer": "Obstacle",
    "components": [
        {"type": "Rigidbody", "mass": 5, "drag": 0.5, "angularDrag": 0.1, "useGravity": false,
         "isKinematic": true, "freezeRotationY": true},
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 3], "isTrigger": true,
         "friction": 0.2, "bounciness": 0.1}
    ],
    "children": [
        {"name": "Core", "components": [
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8},
            {"type": "SphereCollider", "radius": 0.2, "enabled": false}]},
        {"name": "Floor", "components": [{"type": "PlaneCollider"}]}
    ]
})";

TEST_F(PhysicsTest, ContentFilesBuildBodiesAndColliders) {
    sf::TypeRegistry registry;
    sf::RegisterPhysicsTypes(registry);
    // The registry resolves layer names for content files and must agree with LayerMask, or the
    // "layer" entry would put nodes on the wrong layer.
    EXPECT_EQ(registry.LayerIndex("Obstacle"), sf::LayerMask::NameToLayer("Obstacle"));
    auto& resources = engine.AddSystem<sf::Resources>(
        engine, sf::DataFolder(std::filesystem::path(STILLFIRE_DATA_DIR)), registry);
    sf::Node* original = resources.LoadTemplateFromString(kObstacle, "Rock.json");
    ASSERT_NE(original, nullptr);
    sf::Node* rock = engine.Clone(*original);
    rock->SetPosition({0, 3, 0});
    EXPECT_EQ(rock->layer(), sf::LayerMask::NameToLayer("Obstacle"));

    auto* body = rock->GetComponent<sf::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 5.0f);
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.1f);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->isKinematic());
    // Not given in the text, so this checks the default next to the Y lock that was set.
    EXPECT_FALSE(body->freezeRotationX());
    EXPECT_TRUE(body->freezeRotationY());

    auto* box = rock->GetComponent<sf::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->center(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(box->size(), glm::vec3(2, 1, 3));
    EXPECT_TRUE(box->isTrigger());
    EXPECT_FLOAT_EQ(box->friction(), 0.2f);
    EXPECT_FLOAT_EQ(box->bounciness(), 0.1f);
    EXPECT_EQ(box->attachedRigidbody(), body);

    auto* capsule = rock->Find("Core")->GetComponent<sf::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->radius(), 0.3f);
    EXPECT_FLOAT_EQ(capsule->height(), 1.8f);
    auto* sphere = rock->Find("Core")->GetComponent<sf::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FALSE(sphere->inWorld());
    // Only the capsule is listed. The trigger box is attached to the body without being in this
    // list, the sphere is disabled, and the plane is not listed either.
    EXPECT_EQ(body->colliders(), std::vector<sf::Collider*>{capsule});
    EXPECT_NE(rock->Find("Floor")->GetComponent<sf::PlaneCollider>(), nullptr);
    // The template holds a Rigidbody too, so a count of 2 would mean that it had entered the
    // world.
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_EQ(world.colliderCount(), 3u) << "box, capsule and plane; the template does not count";
}

}  // namespace
