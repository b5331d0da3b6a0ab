#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "TestEngine.h"

namespace {

constexpr float kEps = 1e-4f;

void ExpectVec(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

struct NodeTest : ::testing::Test {
    sf::Engine engine{sftest::Deterministic()};
};

TEST_F(NodeTest, WorldPoseComposesThroughParents) {
    sf::Node* parent = engine.CreateNode("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});  // heading 90: forward is +x
    parent->SetLocalScale({2, 2, 2});
    sf::Node* child = engine.CreateNode("child", parent);
    child->SetLocalPosition({0, 0, 1});
    ExpectVec(parent->forward(), {1, 0, 0});
    ExpectVec(child->position(), {12, 0, 0});
    ExpectVec(parent->InverseTransformPoint(child->position()), {0, 0, 1});
    child->SetPosition({10, 4, 0});
    ExpectVec(child->localPosition(), {0, 2, 0});
}

TEST_F(NodeTest, ReparentingKeepsTheWorldPose) {
    sf::Node* a = engine.CreateNode("a");
    a->SetPosition({1, 2, 3});
    a->SetEulerAngles({0, 45, 0});
    sf::Node* b = engine.CreateNode("b");
    b->SetPosition({-5, 0, 7});
    b->SetEulerAngles({0, 30, 0});
    const glm::vec3 p = a->position();
    const glm::vec3 f = a->forward();
    a->SetParent(b);
    ExpectVec(a->position(), p);
    ExpectVec(a->forward(), f);
    a->SetParent(nullptr, false);  // keeps local values instead
    ExpectVec(a->position(), a->localPosition());
    EXPECT_EQ(engine.activeScene()->rootCount(), 2u);
}

TEST_F(NodeTest, LookAtAndEulerAngles) {
    sf::Node* n = engine.CreateNode("n");
    n->LookAt({5, 0, 0});
    ExpectVec(n->forward(), {1, 0, 0});
    ExpectVec(n->right(), {0, 0, -1});
    EXPECT_NEAR(n->eulerAngles().y, 90, 1e-3);
    n->SetEulerAngles({0, 270, 0});
    ExpectVec(n->forward(), {-1, 0, 0});
    EXPECT_NEAR(n->eulerAngles().y, 270, 1e-3);
}

TEST_F(NodeTest, ActiveInHierarchyFollowsParentsAndScene) {
    sf::Node* parent = engine.CreateNode("parent");
    sf::Node* child = engine.CreateNode("child", parent);
    EXPECT_TRUE(child->activeInHierarchy());
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    child->SetParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
    sf::Node* held = engine.CreateNodeIn(engine.holdingScene(), "template");
    EXPECT_FALSE(held->activeInHierarchy());
}

class Linked : public sf::Component {
public:
    SF_COMPONENT(Linked)
    sf::Ref<sf::Node> target;
    sf::Ref<Linked> peer;
    sf::Ref<sf::Node> outside;
    int value = 0;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

TEST_F(NodeTest, CloneCopiesTheTreeAndPointsInnerReferencesIntoTheCopy) {
    sf::Node* outside = engine.CreateNode("outside");
    sf::Node* tmpl = engine.CreateNodeIn(engine.holdingScene(), "tmpl");
    tmpl->SetTag("Actor");
    sf::Node* part = engine.CreateNode("part", tmpl);
    part->SetLocalPosition({0, 1, 0});
    auto* a = tmpl->AddComponent<Linked>();
    auto* b = part->AddComponent<Linked>();
    a->target = part;
    a->peer = b;
    a->outside = outside;
    a->value = 7;
    EXPECT_EQ(a->awakes, 0);  // templates never wake

    sf::Node* parent = engine.CreateNode("parent");
    parent->SetPosition({0, 0, 5});
    sf::Node* copy = engine.Clone(*tmpl, parent);
    auto* ca = copy->GetComponent<Linked>();
    ASSERT_NE(ca, nullptr);
    EXPECT_EQ(copy->tag(), "Actor");
    EXPECT_EQ(ca->value, 7);
    EXPECT_EQ(ca->awakes, 1);
    EXPECT_EQ(ca->target.get(), copy->Find("part"));
    EXPECT_EQ(ca->peer.get(), copy->Find("part")->GetComponent<Linked>());
    EXPECT_EQ(ca->outside.get(), outside);  // outside the tree: unchanged
    ExpectVec(copy->Find("part")->position(), {0, 1, 5});
    EXPECT_EQ(a->target.get(), part);  // the original is untouched
}

TEST_F(NodeTest, DestructionIsDeferredAndReferencesReadNullAfter) {
    sf::Node* n = engine.CreateNode("n");
    auto* c = n->AddComponent<Linked>();
    sf::Ref<sf::Node> ref = n;
    sf::Ref<Linked> cref = c;
    engine.Destroy(n);
    EXPECT_TRUE(ref);
    engine.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(engine.FindNode("n"), nullptr);
}

TEST_F(NodeTest, FindComponentAndPersistentScene) {
    sf::Node* keep = engine.CreateNode("keep");
    keep->AddComponent<Linked>()->value = 3;
    engine.DontDestroyOnLoad(*keep);
    sf::Scene& first = *engine.activeScene();
    sf::Scene& second = engine.CreateScene("second");
    engine.SetActiveScene(second);
    engine.UnloadSceneImmediate(first);
    ASSERT_NE(engine.FindComponent<Linked>(), nullptr);
    EXPECT_EQ(engine.FindComponent<Linked>()->value, 3);
    EXPECT_EQ(keep->scene(), &engine.persistentScene());
}

TEST_F(NodeTest, ComponentQueriesOnChildren) {
    sf::Node* root = engine.CreateNode("root");
    sf::Node* mid = engine.CreateNode("mid", root);
    sf::Node* leaf = engine.CreateNode("leaf", mid);
    auto* l = leaf->AddComponent<Linked>();
    EXPECT_EQ(root->GetComponentInChildren<Linked>(), l);
    EXPECT_EQ(leaf->GetComponentInParent<Linked>(), l);
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Linked>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Linked>(true), l);
    EXPECT_EQ(root->Find("mid/leaf"), leaf);
}

}  // namespace
