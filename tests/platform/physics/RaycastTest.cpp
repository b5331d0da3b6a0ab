/*
 * Checks what rays and sphere overlaps report: which layers and triggers count, which hit is
 * nearest and what happens with unusable input. SightTest sets up a ground, a runner as target and
 * an eye 20 units away, and its Hidden() casts from the eye towards the runner against the
 * Obstacle layer alone. Most tests then place boxes along that line and query again without a
 * step, so scene changes must reach the world at once.
 */
#include <limits>

#include "PhysicsFixture.h"

namespace {
using sftest::PhysicsTest;
constexpr float kEndless = std::numeric_limits<float>::infinity();

// The dragon's sight line: from high up at z = -20, looking at a runner further down the course.
class SightTest : public PhysicsTest {
protected:
    void SetUp() override {
        Ground();
        target = Runner({0, 0, 0}, "Target");
        Step();
        obstacleMask = sf::LayerMask::GetMask({"Obstacle"});
    }
    // Aims at the middle of the capsule, 1 above the feet. The direction is not normalised and is
    // about 20 long, but the range is endless, so obstacles behind the runner count as well.
    bool Hidden(sf::RaycastHit* hit = nullptr) {
        const glm::vec3 aim = target->position() + glm::vec3(0, 1, 0);
        return world.Raycast(eye, aim - eye, kEndless, obstacleMask, hit);
    }
    glm::vec3 eye{0, 1, -20};
    sf::Rigidbody* target = nullptr;
    uint32_t obstacleMask = 0;
};

TEST_F(SightTest, OnlyObstacleLayerBlocksAndTheRayIsNotCutAtTheTarget) {
    EXPECT_FALSE(Hidden()) << "ground, runner: not obstacles";
    sf::Node* crate = Box("Crate", {0, 1, -10}, {2, 2, 2}, "Default");
    EXPECT_FALSE(Hidden()) << "a box on another layer does not hide";
    crate->SetLayer(sf::LayerMask::NameToLayer("Obstacle"));
    sf::RaycastHit hit;
    ASSERT_TRUE(Hidden(&hit)) << "the layer change counts at once";
    EXPECT_EQ(hit.collider->node(), crate);
    // The crate's near face is at -10 - 1 = -11, and the eye is at -20, so the distance is 9. It
    // is in world units although the direction passed in is about 20 long.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, -11.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), nullptr);

    crate->SetPosition({0, 1, 30});  // behind the runner, on the same line
    ASSERT_TRUE(Hidden(&hit));
    EXPECT_EQ(hit.collider->node(), crate);
    // The crate's near face is now at z = 29, which is 49 from the eye and beyond the range of 40.
    EXPECT_FALSE(world.Raycast(eye, {0, 0, 1}, 40.0f, obstacleMask, nullptr))
        << "ends before the far crate";
}

TEST_F(SightTest, NearestHitOnAnyLayerAndAFlyingObstacleNoLongerBlocks) {
    sf::Node* near = Box("Near", {0, 1, -5}, {1, 1, 1}, "Obstacle");
    sf::Node* far = Box("Far", {0, 1, 10}, {1, 1, 1}, "Obstacle");
    sf::RaycastHit hit;
    ASSERT_TRUE(world.Raycast(eye, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.collider->node(), near);
    // The near box ends at z = -4.5, so from z = -2 the runner is the first thing ahead.
    ASSERT_TRUE(world.Raycast({0, 1, -2}, {0, 0, 1}, &hit)) << "from past the near box";
    EXPECT_EQ(hit.collider->node()->name(), "Target");
    EXPECT_EQ(hit.rigidbody(), target);

    // Knocked away: body released, collider off.
    near->AddComponent<sf::Rigidbody>()->SetIsKinematic(true);
    ASSERT_TRUE(Hidden());
    // The collider goes off before the body is released, and the ray must see through it without a
    // step in between.
    near->GetComponent<sf::BoxCollider>()->SetEnabled(false);
    near->GetComponent<sf::Rigidbody>()->SetIsKinematic(false);
    ASSERT_TRUE(Hidden(&hit));
    EXPECT_EQ(hit.collider->node(), far);
    far->SetActive(false);
    EXPECT_FALSE(Hidden());
}

TEST_F(SightTest, TriggersAreSeenOnlyWhenAsked) {
    sf::Node* zone = Box("Zone", {0, 1, -10}, {2, 2, 2}, "Obstacle");
    zone->GetComponent<sf::BoxCollider>()->SetIsTrigger(true);
    EXPECT_FALSE(Hidden());
    sf::RaycastHit hit;
    // The ray is spelled out here because Hidden() has no way to ask for triggers.
    const glm::vec3 aim = target->position() + glm::vec3(0, 1, 0);
    ASSERT_TRUE(
        world.Raycast(eye, aim - eye, kEndless, obstacleMask, &hit, sf::TriggerQuery::Collide));
    EXPECT_EQ(hit.collider->node(), zone);
}

TEST_F(SightTest, PartsOfOneBodyAreFilteredByTheirOwnLayers) {
    sf::Node* cart = engine.CreateNode("Cart");
    cart->SetPosition({0, 1, -10});
    cart->AddComponent<sf::Rigidbody>()->SetIsKinematic(true);
    // Its centre is at z = -12 and the shield's at -10. The masked ray has to pass this nearer
    // part and still find the other part of the same body.
    sf::Node* front = engine.CreateNode("Front", cart);  // Default layer, nearer the eye
    front->SetLocalPosition({0, 0, -2});
    front->AddComponent<sf::BoxCollider>();
    sf::Node* shield = engine.CreateNode("Shield", cart);
    shield->SetLayer(sf::LayerMask::NameToLayer("Obstacle"));
    shield->AddComponent<sf::BoxCollider>();
    sf::RaycastHit hit;
    ASSERT_TRUE(Hidden(&hit));
    EXPECT_EQ(hit.collider->node(), shield);
    ASSERT_TRUE(world.Raycast(eye, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.collider->node(), front);
    EXPECT_EQ(hit.rigidbody(), cart->GetComponent<sf::Rigidbody>());
}

TEST_F(SightTest, BadRaysHitNothing) {
    // The wall stands right in front of the eye, so a usable ray would hit it and each miss below
    // comes from the bad argument.
    Box("Wall", {0, 1, -10}, {4, 4, 1}, "Obstacle");
    sf::RaycastHit hit;
    EXPECT_FALSE(world.Raycast(eye, {0, 0, 0}, kEndless, obstacleMask, &hit));
    EXPECT_FALSE(world.Raycast(eye, {0, 0, 1}, 0.0f, obstacleMask, &hit));
    EXPECT_FALSE(world.Raycast(eye, {0, 0, 1}, kEndless, 0, &hit));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(world.Raycast({nan, 0, 0}, {0, 0, 1}, kEndless, obstacleMask, &hit));
    EXPECT_FALSE(world.Raycast(eye, {0, nan, 1}, kEndless, obstacleMask, &hit));
}

TEST_F(SightTest, RayFromInsideAColliderPassesIt) {
    Box("Around", eye, {2, 2, 2}, "Obstacle");
    // The eye is at the centre of an Obstacle box, yet neither its inside nor the face the ray
    // leaves through counts as a hit.
    EXPECT_FALSE(Hidden());
}

TEST_F(PhysicsTest, OverlapSphereFindsEachColliderOnce) {
    Ground();
    sf::Rigidbody* a = Runner({0, 0, 0}, "A");
    sf::Rigidbody* b = Runner({1.2f, 0, 0}, "B");
    Runner({5, 0, 0}, "Far");
    sf::Node* hitZone = Box("HitZone", {0.6f, 1, 0}, {1, 1, 1});
    hitZone->GetComponent<sf::BoxCollider>()->SetIsTrigger(true);
    Step();
    std::vector<sf::Collider*> found;
    // The sphere reaches x from -0.4 to 1.6, which takes in both runners but not the one at x = 5.
    // Its lowest point is y = -0.1, just under the ground's top, and the mask leaves the ground
    // out here.
    EXPECT_EQ(world.OverlapSphere({0.6f, 0.9f, 0}, 1.0f, found, sf::LayerMask::GetMask({"Actor"})),
              2u);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(found[0], found[1]);
    for (sf::Collider* c : found)
        EXPECT_TRUE(c->attachedRigidbody() == a || c->attachedRigidbody() == b);
    // Emptied between queries so that each size counts the finds of one query.
    found.clear();
    world.OverlapSphere({0.6f, 0.9f, 0}, 1.0f, found);
    EXPECT_EQ(found.size(), 3u) << "both runners and the ground, not the trigger";
    found.clear();
    world.OverlapSphere({0.6f, 0.9f, 0}, 1.0f, found, sf::LayerMask::kEverything,
                        sf::TriggerQuery::Collide);
    EXPECT_EQ(found.size(), 4u);
}

}  // namespace
