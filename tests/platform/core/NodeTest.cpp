/*
 * Exercises the node tree of the engine: poses through parents, reparenting, active state,
 * cloning, destruction, scenes and sibling order. The tests drive nodes through a fresh engine and
 * read the results back as world values, flags, references or lists of names. The longest one
 * replays a chain of changes and compares each pose with one worked out separately from local
 * values. The engine owns the nodes, so the tests hold plain pointers and must not use them once
 * the node has been destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "TestEngine.h"

namespace {

constexpr float kEps = 1e-4f;

// The tolerance is absolute and applies to each component, which suits the small coordinates used
// here.
void ExpectVec(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

// GoogleTest builds a new fixture object for each test, so nodes and scenes left behind by one
// test are not seen by the next.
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
    // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned by heading 90 to (2, 0, 0), then
    // added to (10, 0, 0).
    ExpectVec(child->position(), {12, 0, 0});
    ExpectVec(parent->InverseTransformPoint(child->position()), {0, 0, 1});
    child->SetPosition({10, 4, 0});
    // The way back: the world offset (0, 4, 0) lies on the turning axis, so only the scale of 2
    // divides it.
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
    // The local values are still those relative to b, so without a parent they become the world
    // pose and the node jumps.
    a->SetParent(nullptr, false);  // keeps local values instead
    ExpectVec(a->position(), a->localPosition());
    EXPECT_EQ(engine.activeScene()->rootCount(), 2u);
}

/// The world pose worked out from the local values alone, walking up the parents.
struct Reference {
    glm::mat4 world{1.0f};
    // The glm constructor takes w first, so this is the identity rotation.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};
Reference ReferencePose(const sf::Node& n) {
    Reference r;
    // Each step up puts the parent's transform on the left, so tip ends as root * mid * leaf *
    // tip. The other order would apply the parents first.
    for (const sf::Node* a = &n; a; a = a->parent()) {
        // Read from the right: a point is scaled, then turned, then moved. Another order would let
        // the scale or the rotation act on the position too.
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), a->localPosition()) *
                                glm::mat4_cast(a->localRotation()) *
                                glm::scale(glm::mat4(1.0f), a->localScale());
        r.world = local * r.world;
        r.rotation = a->localRotation() * r.rotation;
        // Scales are multiplied per axis and ignore the rotations between them. With root at (2,
        // 1, 0.5) and the rest at 1, mid gives (2, 1, 0.5) however it is turned.
        r.scale = a->localScale() * r.scale;
    }
    return r;
}

TEST_F(NodeTest, KeptWorldPosesFollowEveryChangeAboveThem) {
    // root > mid > leaf > tip, and a second root; every pose is asked for (and so kept)
    // before each change, and checked against the local values after it.
    sf::Node* root = engine.CreateNode("root");
    sf::Node* mid = engine.CreateNode("mid", root);
    sf::Node* leaf = engine.CreateNode("leaf", mid);
    sf::Node* tip = engine.CreateNode("tip", leaf);
    sf::Node* other = engine.CreateNode("other");
    other->SetPosition({-3, 1, 8});
    other->SetEulerAngles({0, -60, 10});
    root->SetPosition({1, 2, 3});
    mid->SetLocalPosition({0, 0, 2});
    leaf->SetLocalPosition({1, 0, 0});
    tip->SetLocalPosition({0, 1, 0});
    // The list holds the nodes themselves and not their places, so it stays valid while the
    // changes below move them between parents and scenes.
    const std::vector<sf::Node*> all = {root, mid, leaf, tip, other};

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up and their order matters: each starts from the tree the one before it
    // left, so leaf must go under other before other is moved. The lambdas hold the local pointers
    // by reference and can only run inside this test.
    const std::vector<Change> changes = {
        {"root moved",
         [&] {
             root->SetPosition({4, -1, 0});
         }},
        {"root turned",
         [&] {
             root->SetEulerAngles({0, 90, 0});
         }},
        {"root scaled unevenly",
         [&] {
             // Uneven scale above turned nodes shears their world matrix, so the later steps also
             // cover poses that position, rotation and scale alone cannot express.
             root->SetLocalScale({2, 1, 0.5f});
         }},
        {"mid turned locally",
         [&] { mid->SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(1, 0, 0))); }},
        {"mid turned by Euler",
         [&] {
             mid->SetLocalEulerAngles({15, 30, 45});
         }},
        {"leaf moved in the world",
         [&] {
             leaf->SetPosition({5, 5, 5});
         }},
        {"leaf turned in the world",
         [&] { leaf->SetRotation(glm::angleAxis(1.2f, glm::vec3(0, 1, 0))); }},
        {"leaf set both",
         [&] {
             leaf->SetPositionAndRotation({0, 3, 1}, glm::quat(1, 0, 0, 0));
         }},
        {"mid translated",
         [&] {
             mid->Translate({0, 0, -4});
         }},
        {"leaf looks at a point",
         [&] {
             leaf->LookAt({10, 0, 10});
         }},
        {"leaf under other, world kept", [&] { leaf->SetParent(other); }},
        {"other moved with leaf under it",
         [&] {
             // Moves neither leaf nor tip directly, yet both must follow, since leaf now hangs
             // under other.
             other->SetPosition({0, -2, 0});
         }},
        {"leaf back under mid, locals kept", [&] { leaf->SetParent(mid, false); }},
        {"mid to the root of the scene", [&] { mid->SetParent(nullptr); }},
        {"mid under tip's old chain again", [&] { mid->SetParent(root); }},
        {"root to another scene",
         [&] { engine.MoveNodeToScene(*root, engine.CreateScene("Elsewhere")); }},
        {"root scaled back",
         [&] {
             root->SetLocalScale({1, 1, 1});
         }},
    };
    for (const Change& change : changes) {
        for (const sf::Node* n : all) {
            (void)n->position();
            (void)n->rotation();
            (void)n->lossyScale();
        }
        change.apply();
        // All five nodes are checked, not just the changed one, which catches a pose left stale
        // further down as well as a change that spreads too far.
        for (const sf::Node* n : all) {
            SCOPED_TRACE(std::string(change.what) + ", " + n->name());
            const Reference r = ReferencePose(*n);
            ExpectVec(n->position(), glm::vec3(r.world[3]));
            // The fourth component is 1 so that the translation applies to the point.
            ExpectVec(n->TransformPoint({1, 2, 3}), glm::vec3(r.world * glm::vec4(1, 2, 3, 1)));
            // The product of several quaternions can drift from unit length, and turning a vector
            // by one assumes unit length.
            ExpectVec(n->forward(), glm::normalize(r.rotation) * glm::vec3(0, 0, 1));
            ExpectVec(n->up(), glm::normalize(r.rotation) * glm::vec3(0, 1, 0));
            ExpectVec(n->lossyScale(), r.scale);
            const glm::mat4 m = n->localToWorld();
            // Columns 0 to 2 are the scaled and turned axes, column 3 is the position.
            for (int c = 0; c < 4; ++c)
                ExpectVec(glm::vec3(m[c]), glm::vec3(r.world[c]));
        }
    }
    // A copy keeps poses of its own.
    sf::Node* copy = engine.Clone(*mid);
    // The path starts below the node it is asked of, so the copy of mid is not part of it.
    sf::Node* copiedTip = copy->Find("leaf/tip");
    ASSERT_NE(copiedTip, nullptr);
    (void)copiedTip->position();
    // Moves the copy after its tip was read, so the copied tip must follow while the first tip
    // stays where its own parents put it.
    copy->SetPosition({9, 9, 9});
    ExpectVec(copiedTip->position(), glm::vec3(ReferencePose(*copiedTip).world[3]));
    ExpectVec(tip->position(), glm::vec3(ReferencePose(*tip).world[3]));
}

TEST_F(NodeTest, LookAtAndEulerAngles) {
    sf::Node* n = engine.CreateNode("n");
    n->LookAt({5, 0, 0});
    ExpectVec(n->forward(), {1, 0, 0});
    // Right is up cross forward: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    ExpectVec(n->right(), {0, 0, -1});
    EXPECT_NEAR(n->eulerAngles().y, 90, 1e-3);
    n->SetEulerAngles({0, 270, 0});
    ExpectVec(n->forward(), {-1, 0, 0});
    // The heading reads back as 270, not as the equal angle -90.
    EXPECT_NEAR(n->eulerAngles().y, 270, 1e-3);
}

TEST_F(NodeTest, ActiveInHierarchyFollowsParentsAndScene) {
    sf::Node* parent = engine.CreateNode("parent");
    sf::Node* child = engine.CreateNode("child", parent);
    EXPECT_TRUE(child->activeInHierarchy());
    parent->SetActive(false);
    // Switching the parent off leaves the child's own flag alone; only the combined state changes,
    // so leaving that parent is enough to bring the child back.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    child->SetParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
    // The holding scene keeps its nodes inactive in the hierarchy, which is what lets templates
    // sit there without waking.
    sf::Node* held = engine.CreateNodeIn(engine.holdingScene(), "template");
    EXPECT_FALSE(held->activeInHierarchy());
}

// Carries the kinds of reference a clone has to sort out: a node and a component inside the copied
// tree, and a node outside it.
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
    // Made under a node of the holding scene, so this part is a template as well.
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
    // The template's count is 0, so 1 means that the copy woke exactly once on entering a live
    // scene.
    EXPECT_EQ(ca->awakes, 1);
    EXPECT_EQ(ca->target.get(), copy->Find("part"));
    EXPECT_EQ(ca->peer.get(), copy->Find("part")->GetComponent<Linked>());
    EXPECT_EQ(ca->outside.get(), outside);  // outside the tree: unchanged
    // The copy sits at its parent's (0, 0, 5) and the part adds its local (0, 1, 0).
    ExpectVec(copy->Find("part")->position(), {0, 1, 5});
    EXPECT_EQ(a->target.get(), part);  // the original is untouched
}

TEST_F(NodeTest, DestructionIsDeferredAndReferencesReadNullAfter) {
    sf::Node* n = engine.CreateNode("n");
    auto* c = n->AddComponent<Linked>();
    sf::Ref<sf::Node> ref = n;
    sf::Ref<Linked> cref = c;
    engine.Destroy(n);
    // Destroy only marks the node; references still read as set until the frame has run. After
    // that n and c dangle, and only ref and cref may be asked.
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
    // Taken before the active scene changes, since afterwards activeScene() would name the second
    // one.
    sf::Scene& first = *engine.activeScene();
    sf::Scene& second = engine.CreateScene("second");
    engine.SetActiveScene(second);
    engine.UnloadSceneImmediate(first);
    ASSERT_NE(engine.FindComponent<Linked>(), nullptr);
    EXPECT_EQ(engine.FindComponent<Linked>()->value, 3);
    // DontDestroyOnLoad moved the node out of the first scene, which is why unloading that scene
    // left it alive.
    EXPECT_EQ(keep->scene(), &engine.persistentScene());
}

TEST_F(NodeTest, SiblingOrderHoldsThroughMovesCopiesAndDestruction) {
    // Every node knows its place among its siblings, whatever moved or went before it.
    const auto expectOrder = [](const std::vector<std::unique_ptr<sf::Node>>& list,
                                std::vector<std::string> names) {
        std::vector<std::string> seen;
        // Checks the index stored in each node against its real place, so a removal that forgets
        // to renumber the later siblings fails here.
        for (size_t i = 0; i < list.size(); ++i) {
            seen.push_back(list[i]->name());
            EXPECT_EQ(list[i]->siblingIndex(), static_cast<int>(i)) << list[i]->name();
        }
        EXPECT_EQ(seen, names);
    };
    std::vector<sf::Node*> n;
    for (const char* name : {"a", "b", "c", "d", "e"})
        n.push_back(engine.CreateNode(name));
    sf::Scene& scene = *n[0]->scene();
    sf::Node* child = engine.CreateNode("x", n[1]);
    engine.CreateNode("y", n[1]);
    expectOrder(scene.roots(), {"a", "b", "c", "d", "e"});
    n[0]->SetParent(n[2]);                       // from the front
    engine.DestroyImmediate(n[3]);               // from the middle
    // Leaves b with y alone, so the copy made on the next line has one child, not two.
    child->SetParent(nullptr);                   // a child becomes the last root
    sf::Node* copy = engine.Clone(*n[1], n[4]);  // a copy with children, under another node
    expectOrder(scene.roots(), {"b", "c", "e", "x"});
    expectOrder(n[1]->children(), {"y"});
    expectOrder(n[4]->children(), {"b"});
    expectOrder(copy->children(), {"y"});

    // Many roots at once, in the order given, a child among them.
    sf::Scene& other = engine.CreateScene("other");
    // The copy is a child of e, listed before it, and still becomes a root of its own; hence two
    // roots named b.
    const std::vector<sf::Node*> moved = {n[4], n[1], copy, child};
    engine.MoveNodesToScene(moved, other);
    expectOrder(other.roots(), {"e", "b", "b", "x"});
    expectOrder(scene.roots(), {"c"});
    EXPECT_EQ(n[4]->scene(), &other);
    // The child was not in the list, so it must have taken its scene from the node above it.
    EXPECT_EQ(copy->child(0)->scene(), &other);
    // Destroys e, both nodes named b, and x, so their pointers are dead from here on; c and its
    // child a lie in the first scene and must stay.
    engine.UnloadSceneImmediate(other);
    expectOrder(scene.roots(), {"c"});
    expectOrder(n[2]->children(), {"a"});
}

TEST_F(NodeTest, ComponentQueriesOnChildren) {
    sf::Node* root = engine.CreateNode("root");
    sf::Node* mid = engine.CreateNode("mid", root);
    sf::Node* leaf = engine.CreateNode("leaf", mid);
    auto* l = leaf->AddComponent<Linked>();
    EXPECT_EQ(root->GetComponentInChildren<Linked>(), l);
    // The search upwards starts at the node itself, so leaf finds its own component.
    EXPECT_EQ(leaf->GetComponentInParent<Linked>(), l);
    mid->SetActive(false);
    // The leaf is still active itself, but the inactive mid above it hides its component unless
    // inactive nodes are asked for.
    EXPECT_EQ(root->GetComponentInChildren<Linked>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Linked>(true), l);
    // Looking up by path ignores the active state: mid is still off here.
    EXPECT_EQ(root->Find("mid/leaf"), leaf);
}

}  // namespace
