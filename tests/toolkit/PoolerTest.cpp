/*
 * Checks pools that keep reusable copies of a template: Pooler for a component type,
 * SceneObjectPooler for whole nodes. A copy is free while its node is inactive. Get activates and
 * returns the first free copy in creation order, or clones one more when none is free. A user
 * hands a copy back by deactivating its node, while Pool does so for one template and PoolAll for
 * all of them. Copies live under a holder node per template, which the tests follow through
 * reparenting, scene changes and unloading.
 */
#include "toolkit/Pooler.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "toolkit/SceneObjectPooler.h"

namespace {

using Veltrix::Pooler;
using Veltrix::SceneObjectPooler;

// The power value exists to tell two Fireballs on one node apart.
class Fireball : public sf::Component {
public:
    SF_COMPONENT(Fireball)
    int power = 1;
};

// A second component type, placed ahead of the Fireballs on a node so that a copy cannot be found
// by taking the first component.
class Trail : public sf::Component {
public:
    SF_COMPONENT(Trail)
};

// A function, so that both fixtures can set this one field inside a member initialiser.
sf::EngineSettings Deterministic() {
    sf::EngineSettings s;
    s.deterministic = true;
    return s;
}

class PoolerTest : public ::testing::Test {
protected:
    // The order of these members matters: the scene and the template are both created through the
    // engine.
    sf::Engine engine{Deterministic()};
    // The first scene made serves as the active one: a pool given no scene name is expected to put
    // its holder here.
    sf::Scene& course = engine.CreateScene("Course");
    Fireball* fireball = MakeTemplate("Fireball");

    // A template kept out of the loaded scenes, as loaded resources are.
    Fireball* MakeTemplate(const char* name) {
        sf::Node* n = engine.CreateNodeIn(engine.holdingScene(), name);
        return n->AddComponent<Fireball>();
    }
    // Reads the node's own flag and not activeInHierarchy, so an inactive parent would not make a
    // copy look free.
    static bool InUse(const Fireball* f) { return f->node()->activeSelf(); }
};

// Get alone registers a template it has not seen, with a single copy, so AddPool is optional.
TEST_F(PoolerTest, GetOnUnknownTemplateMakesHolderAndOneActiveCopy) {
    Pooler<Fireball> pool;
    Fireball* copy = pool.Get(fireball);

    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, fireball);
    EXPECT_TRUE(copy->node()->activeInHierarchy());
    sf::Node* holder = pool.HolderOf(fireball);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name(), "Fireball Pool");
    EXPECT_EQ(holder->scene(), &course);
    EXPECT_EQ(copy->node()->parent(), holder);
    EXPECT_EQ(pool.CopiesOf(fireball).size(), 1u);
}

TEST_F(PoolerTest, ExhaustedPoolGrowsAndKeepsTheNewCopyForReuse) {
    Pooler<Fireball> pool(8, "Course", {fireball});
    ASSERT_EQ(pool.CopiesOf(fireball).size(), 8u);
    for (const auto& c : pool.CopiesOf(fireball))
        EXPECT_FALSE(InUse(c.get()));

    std::vector<Fireball*> inFlight;
    // Takes all eight copies without freeing one. They must come out in the order of CopiesOf,
    // which shows that Get scans from the front.
    for (int i = 0; i < 8; ++i)
        inFlight.push_back(pool.Get(fireball));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(inFlight[i], pool.CopiesOf(fireball)[i].get());

    Fireball* ninth = pool.Get(fireball);
    EXPECT_TRUE(InUse(ninth));
    EXPECT_EQ(pool.CopiesOf(fireball).size(), 9u);
    EXPECT_EQ(ninth->node()->parent(), pool.HolderOf(fireball));

    ninth->node()->SetActive(false);  // its user frees it
    // The first eight are still in use, so the scan has to reach the copy that was added by
    // growth.
    EXPECT_EQ(pool.Get(fireball), ninth);
    EXPECT_EQ(pool.CopiesOf(fireball).size(), 9u);
}

TEST_F(PoolerTest, PoolAllFreesEveryCopyAndGetStartsAgainFromTheFirst) {
    Fireball* other = MakeTemplate("Other");
    Pooler<Fireball> pool;
    pool.AddPool(fireball, 3);
    pool.AddPool(other, 2);
    // Uses up all three copies. Without the PoolAll below, the next Get would grow the pool
    // instead of returning the first copy.
    for (int i = 0; i < 3; ++i)
        pool.Get(fireball);
    pool.Get(other);

    pool.PoolAll();
    for (const Fireball* t : {fireball, other})
        for (const auto& c : pool.CopiesOf(t))
            EXPECT_FALSE(InUse(c.get()));
    EXPECT_EQ(pool.Get(fireball), pool.CopiesOf(fireball)[0].get());
    EXPECT_EQ(pool.Get(other), pool.CopiesOf(other)[0].get());

    // Both templates have their first copy in use at this point, so the two checks below show that
    // one was freed and the other left alone.
    pool.Pool(fireball);  // one template only
    EXPECT_FALSE(InUse(pool.CopiesOf(fireball)[0].get()));
    EXPECT_TRUE(InUse(pool.CopiesOf(other)[0].get()));
}

// The count is a total to reach, not a number to add: 4 then 10 gives 10 and not 14, and 12 then
// 10 stays at 12 because nothing is removed.
TEST_F(PoolerTest, AddPoolTopsUpToTheRequestedCount) {
    struct Case {
        int existing, requested, expected;
    };
    for (const Case c : {Case{4, 10, 10}, Case{12, 10, 12}, Case{10, 10, 10}, Case{0, 3, 3}}) {
        Fireball* origin = MakeTemplate("Model");
        Pooler<Fireball> pool;
        // The case with 0 skips this call, so the holder below is null and the second AddPool has
        // to create the pool from nothing.
        if (c.existing > 0)
            pool.AddPool(origin, c.existing);
        sf::Node* holder = pool.HolderOf(origin);
        pool.AddPool(origin, c.requested);
        EXPECT_EQ(pool.CopiesOf(origin).size(), static_cast<size_t>(c.expected))
            << c.existing << " then " << c.requested;
        if (holder) {
            EXPECT_EQ(pool.HolderOf(origin), holder);  // topped up, not re-initialised
        }
        for (const auto& copy : pool.CopiesOf(origin))
            EXPECT_FALSE(InUse(copy.get()));
    }
}

TEST_F(PoolerTest, ReparentedCopyReturnsUnderItsHolderKeepingItsWorldPosition) {
    Pooler<Fireball> pool;
    pool.AddPool(fireball, 1);
    Fireball* copy = pool.Get(fireball);
    sf::Node* elsewhere = engine.CreateNode("Hand");
    elsewhere->SetPosition({5, 0, 0});
    copy->node()->SetParent(elsewhere, false);
    // Under a parent at (5, 0, 0) this local offset puts the copy at (6, 2, 3) in the world.
    copy->node()->SetLocalPosition({1, 2, 3});
    copy->node()->SetActive(false);

    // Get moves the freed copy back under its holder while keeping that world position, so a user
    // who wants it elsewhere must place it after Get.
    EXPECT_EQ(pool.Get(fireball), copy);
    EXPECT_EQ(copy->node()->parent(), pool.HolderOf(fireball));
    const glm::vec3 p = copy->node()->position();
    EXPECT_NEAR(p.x, 6, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
}

TEST_F(PoolerTest, HolderMovesIntoTheNamedSceneOnlyWhenItIsLoaded) {
    sf::Scene& main = engine.CreateScene("Main");
    // Makes the active scene differ from "Course", so that the named scene and the fallback can be
    // told apart.
    engine.SetActiveScene(main);
    Fireball* other = MakeTemplate("Other");

    Pooler<Fireball> pool(2, "Course", {fireball});
    EXPECT_EQ(pool.HolderOf(fireball)->scene(), &course);
    // No scene of this name is loaded, so the holder stays in the active scene.
    pool.AddPool(other, 2, "Nowhere");
    EXPECT_EQ(pool.HolderOf(other)->scene(), &main);

    // Topping up with a scene name moves an existing holder too.
    pool.AddPool(other, 3, "Course");
    EXPECT_EQ(pool.HolderOf(other)->scene(), &course);
}

TEST_F(PoolerTest, PoolOutlivingItsSceneStartsAFreshHolderAndCopies) {
    sf::Scene& main = engine.CreateScene("Main");
    Pooler<Fireball> pool(2, "Course", {fireball});
    // Unloading destroys the holder and the copies beneath it, but not the template, which lives
    // in the holding scene and can be cloned again. HolderOf must then answer null and not a stale
    // pointer.
    engine.UnloadSceneImmediate(course);
    engine.SetActiveScene(main);
    EXPECT_EQ(pool.HolderOf(fireball), nullptr);

    Fireball* copy = pool.Get(fireball);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(InUse(copy));
    EXPECT_EQ(copy->node()->scene(), &main);
    EXPECT_EQ(pool.CopiesOf(fireball).size(), 1u);  // the destroyed copies are forgotten
    pool.PoolAll();
    EXPECT_FALSE(InUse(copy));
}

TEST_F(PoolerTest, CopyIsTheMatchingComponentOfTheClone) {
    sf::Node* n = engine.CreateNodeIn(engine.holdingScene(), "Twin");
    n->AddComponent<Trail>();
    n->AddComponent<Fireball>()->power = 1;
    // The third component on the node. A pool that looked up the first Fireball of the clone would
    // return the one with power 1.
    Fireball* second = n->AddComponent<Fireball>();
    second->power = 2;

    Pooler<Fireball> pool;
    Fireball* copy = pool.Get(second);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->power, 2);
    // The whole node is cloned, Trail included, even though the pool hands out just one component.
    EXPECT_EQ(copy->node()->components().size(), 3u);
    EXPECT_NE(copy->node(), n);
}

TEST_F(PoolerTest, InactiveTemplateStillYieldsAnActiveCopy) {
    sf::Node* sceneTemplate = engine.CreateNode("Explosion");
    Fireball* origin = sceneTemplate->AddComponent<Fireball>();
    sceneTemplate->SetActive(false);

    Pooler<Fireball> pool;
    pool.AddPool(origin, 1);
    Fireball* first = pool.Get(origin);
    // The single preloaded copy is taken by the first Get, so this one is cloned on demand. Both
    // routes have to activate a copy whose template is inactive.
    Fireball* grown = pool.Get(origin);
    EXPECT_TRUE(first->node()->activeInHierarchy());
    EXPECT_TRUE(grown->node()->activeInHierarchy());
    EXPECT_FALSE(sceneTemplate->activeSelf());
}

TEST_F(PoolerTest, NullTemplateIsIgnored) {
    // The null entry is skipped without spoiling the rest of the list: the real template still
    // gets its three copies.
    Pooler<Fireball> pool(3, {nullptr, fireball});
    EXPECT_EQ(pool.Get(nullptr), nullptr);
    pool.AddPool(nullptr, 4);
    pool.Pool(nullptr);
    EXPECT_TRUE(pool.CopiesOf(nullptr).empty());
    EXPECT_EQ(pool.CopiesOf(fireball).size(), 3u);
}

TEST_F(PoolerTest, ListConstructorTakesAVectorOfTemplates) {
    Fireball* other = MakeTemplate("Other");
    std::vector<Fireball*> templates{fireball, other};
    Pooler<Fireball> pool(2, templates);
    EXPECT_EQ(pool.CopiesOf(fireball).size(), 2u);
    EXPECT_EQ(pool.CopiesOf(other).size(), 2u);
}

class SceneObjectPoolerTest : public ::testing::Test {
protected:
    sf::Engine engine{Deterministic()};
    sf::Scene& course = engine.CreateScene("Course");
    sf::Node* explosion = engine.CreateNodeIn(engine.holdingScene(), "FireballExplosion");
};

TEST_F(SceneObjectPoolerTest, PreloadsFreeCopiesAndReusesThemInCreationOrder) {
    // The child must exist before the pool is built, because the constructor clones the templates
    // at once.
    engine.CreateNode("Sparks", explosion);
    SceneObjectPooler pool(8, "Course", {explosion});
    const auto& copies = pool.CopiesOf(explosion);
    ASSERT_EQ(copies.size(), 8u);
    sf::Node* holder = pool.HolderOf(explosion);
    EXPECT_EQ(holder->name(), "FireballExplosion Pool");
    EXPECT_EQ(holder->scene(), &course);
    for (const auto& c : copies) {
        EXPECT_FALSE(c->activeSelf());
        EXPECT_EQ(c->parent(), holder);
        EXPECT_NE(c->Find("Sparks"), nullptr);  // the whole tree is copied
    }

    sf::Node* first = pool.Get(explosion);
    sf::Node* second = pool.Get(explosion);
    EXPECT_EQ(first, copies[0].get());
    EXPECT_EQ(second, copies[1].get());
    EXPECT_TRUE(first->activeInHierarchy());

    pool.PoolAll();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool.Get(explosion), first);
}

TEST_F(SceneObjectPoolerTest, GetOnUnknownTemplateMakesOneCopyAndGrowsWhenAllAreInUse) {
    SceneObjectPooler pool;
    sf::Node* a = pool.Get(explosion);
    // The first copy is still in use, so the pool has to grow from one to two.
    sf::Node* b = pool.Get(explosion);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(pool.CopiesOf(explosion).size(), 2u);
    EXPECT_EQ(pool.Get(nullptr), nullptr);
}

}  // namespace
