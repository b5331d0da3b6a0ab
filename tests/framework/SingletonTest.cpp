/*
 * Pins down how Instance() finds, creates and gives up a singleton component, in the persistent
 * flavour and the scene-bound one. A call returns the instance it already knows, else searches the
 * active nodes, else creates a node named after the type. Once an instance is destroyed or the
 * application quits, the type counts as shut down for that engine, and further calls warn and
 * return null. Because this state belongs to an engine, most tests build a fresh one, and the last
 * ones check that neither instances nor shutdowns leak between engines or threads.
 */
#include "framework/Singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "framework/LocalSingleton.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

// Global scope on purpose: the full type name of a type without a namespace is its bare name.
class SingletonTestCamera : public Brindle::Singleton<SingletonTestCamera> {
public:
    SF_COMPONENT(SingletonTestCamera)
};

namespace singleton_test {

class Controller : public Brindle::Singleton<Controller> {
public:
    SF_COMPONENT(Controller)
};

// Supplies its own type name, which replaces the one derived from the C++ type when the created
// node is named.
class Named : public Brindle::Singleton<Named> {
public:
    SF_COMPONENT(Named)
    static std::string SingletonTypeName() { return "Brindle.SceneController"; }
};

class Local : public Brindle::LocalSingleton<Local> {
public:
    SF_COMPONENT(Local)
    int value = 0;
};

// Reaches for itself while being created.
class AsksInAwake : public Brindle::Singleton<AsksInAwake> {
public:
    SF_COMPONENT(AsksInAwake)
    void Awake() override { seenInAwake = Instance(); }
    // Holds what Instance() returned during Awake, so a test can compare it with the object
    // finally handed out.
    AsksInAwake* seenInAwake = nullptr;
};

// Forgets to call the base hook.
class ForgetfulLocal : public Brindle::LocalSingleton<ForgetfulLocal> {
public:
    // The empty override hides whatever the base class does in this hook, so shutdown has to be
    // noticed by some other route.
    SF_COMPONENT(ForgetfulLocal)
    void OnDestroy() override {}
};

}  // namespace singleton_test

namespace {

using singleton_test::Controller;
using singleton_test::Local;

constexpr const char* kLocalGone =
    "[Singleton] Instance 'singleton_test.Local' already destroyed. Returning null.";

sf::EngineSettings Deterministic() {
    sf::EngineSettings s;
    s.deterministic = true;
    return s;
}

class SingletonTest : public ::testing::Test {
protected:
    // Order matters: the scene reference below is made from this engine, and the log capture is
    // declared last so that it starts after both and ends before the engine is torn down.
    sf::Engine engine{Deterministic()};
    sf::Scene& main = engine.CreateScene("Main");
    sf::LogCapture log;

    // The single-mode load of another scene: everything loaded goes, the new scene comes.
    sf::Scene& ReplaceScenes(const char* name) {
        // Unloading shrinks the list, so the loop takes the last scene until none is left. The
        // persistent scene is not in this list, which is why persistent singletons outlive the
        // call.
        while (!engine.scenes().empty())
            engine.UnloadSceneImmediate(*engine.scenes().back());
        return engine.CreateScene(name);
    }
};

TEST_F(SingletonTest, PlacedInstanceIsFoundAndMadePersistent) {
    sf::Node* rig = engine.CreateNode("Rig");
    sf::Node* cam = engine.CreateNode("Cam", rig);
    auto* placed = cam->AddComponent<Controller>();

    // The persistent move happens through this call: the search finds the placed component and
    // carries its whole tree over, so the scene checks must come after it.
    EXPECT_EQ(Controller::Instance(), placed);
    EXPECT_EQ(cam->scene(), &engine.persistentScene());
    EXPECT_EQ(rig->scene(), &engine.persistentScene());  // moved with its root
    EXPECT_EQ(cam->name(), "Cam");
}

TEST_F(SingletonTest, PlacedLocalInstanceIsFoundAndStaysInItsScene) {
    sf::Node* n = engine.CreateNode("GameManager");
    auto* placed = n->AddComponent<Local>();
    EXPECT_EQ(Local::Instance(), placed);
    EXPECT_EQ(n->scene(), &main);
}

TEST_F(SingletonTest, MissingInstanceIsCreatedOnANodeNamedAfterTheType) {
    struct Case {
        sf::Component* instance;
        std::string name;
        sf::Scene* scene;
    };
    // Filling this table is what creates the instances, one Instance() call per row. Persistent
    // types land in the persistent scene; the local one lands in the active scene, here Main.
    // Namespaces are joined with a dot in the node name, not with two colons.
    const Case cases[] = {
        {SingletonTestCamera::Instance(), "SingletonTestCamera (Singleton)",
         &engine.persistentScene()},
        {Controller::Instance(), "singleton_test.Controller (Singleton)",
         &engine.persistentScene()},
        {singleton_test::Named::Instance(), "Brindle.SceneController (Singleton)",
         &engine.persistentScene()},
        {Local::Instance(), "singleton_test.Local (Singleton)", &main},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.instance, nullptr) << c.name;
        EXPECT_EQ(c.instance->node()->name(), c.name);
        EXPECT_EQ(c.instance->node()->scene(), c.scene) << c.name;
        EXPECT_TRUE(c.instance->node()->activeInHierarchy());
    }
}

TEST_F(SingletonTest, LaterCallsReturnTheSameInstanceWithoutSearching) {
    Controller* first = Controller::Instance();
    engine.CreateNode("Another")->AddComponent<Controller>();  // a second one, placed later
    EXPECT_EQ(Controller::Instance(), first);
    // Only the first instance's node was moved. A new search that picked the second component
    // would have brought another root into the persistent scene.
    EXPECT_EQ(engine.persistentScene().rootCount(), 1u);
}

TEST_F(SingletonTest, InactiveInstanceIsNotFound) {
    sf::Node* hidden = engine.CreateNode("Hidden");
    auto* placed = hidden->AddComponent<Local>();
    // The search skips inactive nodes, so the call below behaves as if nothing were placed and
    // creates a second instance next to the hidden one.
    hidden->SetActive(false);
    Local* reached = Local::Instance();
    EXPECT_NE(reached, placed);
    EXPECT_EQ(reached->node()->name(), "singleton_test.Local (Singleton)");
}

TEST_F(SingletonTest, PersistentInstanceSurvivesReplacingTheScenes) {
    Controller* placed = engine.CreateNode("Cam")->AddComponent<Controller>();
    ASSERT_EQ(Controller::Instance(), placed);
    ReplaceScenes("Course");
    engine.RunFrames(2);
    EXPECT_EQ(Controller::Instance(), placed);
    // No warning means the replacement was not mistaken for a shutdown of the type.
    EXPECT_EQ(log.Count(sf::LogLevel::Warning), 0u);
}

TEST_F(SingletonTest, LocalInstanceDiesWithItsSceneAndStaysGone) {
    Local* placed = engine.CreateNode("GameManager")->AddComponent<Local>();
    ASSERT_EQ(Local::Instance(), placed);
    // The instance sits in Main, so unloading that scene destroys it and marks the type as shut
    // down.
    sf::Scene& course = ReplaceScenes("Course");

    EXPECT_EQ(Local::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(kLocalGone, sf::LogLevel::Warning));
    // A new one placed in the new scene is not handed out either, and every call warns.
    engine.CreateNodeIn(course, "GameManager")->AddComponent<Local>();
    EXPECT_EQ(Local::Instance(), nullptr);
    // One warning for each of the two calls; the message is not limited to the first.
    EXPECT_EQ(log.Count(sf::LogLevel::Warning), 2u);
    EXPECT_EQ(log.entries().back().message, kLocalGone);
}

TEST_F(SingletonTest, DestroyedInstanceIsNotReplacedByANewlyPlacedOne) {
    Controller* first = Controller::Instance();
    engine.Destroy(first->node());
    EXPECT_EQ(Controller::Instance(), first);  // destruction waits for the end of the frame
    // The queued destruction is carried out in this frame; from here on the type is shut down, and
    // the component placed next is ignored.
    engine.Frame();
    engine.CreateNode("Cam")->AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(
        "[Singleton] Instance 'singleton_test.Controller' already destroyed. Returning null.",
        sf::LogLevel::Warning));
}

TEST_F(SingletonTest, AnyDestroyedInstanceOfTheTypeMeansShuttingDown) {
    sf::Node* stray = engine.CreateNode("Stray");
    stray->AddComponent<Local>();  // never reached through Instance()
    // Takes effect without a frame. Shutdown is recorded for the type, so destroying an instance
    // that Instance() had not handed out has the same effect.
    engine.DestroyImmediate(stray);
    EXPECT_EQ(Local::Instance(), nullptr);
}

TEST_F(SingletonTest, QuittingShutsEveryReachedTypeDown) {
    // Both types are reached before quitting, because the quit is expected to shut down the types
    // that have been asked for.
    ASSERT_NE(Controller::Instance(), nullptr);
    ASSERT_NE(Local::Instance(), nullptr);
    engine.SendApplicationQuit();
    EXPECT_EQ(Controller::Instance(), nullptr);
    EXPECT_EQ(Local::Instance(), nullptr);
}

TEST_F(SingletonTest, InstanceAskedForDuringItsOwnCreationIsTheOneCreated) {
    auto* created = singleton_test::AsksInAwake::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->seenInAwake, created);
    EXPECT_EQ(created->node()->name(), "singleton_test.AsksInAwake (Singleton)");
    // A single root shows that the nested call inside Awake did not start a second creation. The
    // instance must therefore be known before its Awake runs.
    EXPECT_EQ(engine.persistentScene().rootCount(), 1u);
}

TEST_F(SingletonTest, DestroyedInstanceWithAnOverriddenHookStillShutsDown) {
    auto* first = singleton_test::ForgetfulLocal::Instance();
    ASSERT_NE(first, nullptr);
    engine.DestroyImmediate(first->node());
    EXPECT_EQ(singleton_test::ForgetfulLocal::Instance(), nullptr);
}

TEST_F(SingletonTest, ResetForTestsForgetsTheShutdown) {
    Local* first = Local::Instance();
    engine.SendApplicationQuit();
    ASSERT_EQ(Local::Instance(), nullptr);
    Local::ResetForTests();
    // Quitting only marked the type and left the component alive, so after the reset the search
    // finds the same object instead of creating another.
    EXPECT_EQ(Local::Instance(), first);  // found again
}

TEST(SingletonEngineTest, EachEngineHasItsOwnInstanceAndShutdown) {
    {
        sf::Engine first(Deterministic());
        first.CreateScene("Main");
        ASSERT_NE(Controller::Instance(), nullptr);
        // Leaves the type shut down in this engine just before it is destroyed, so that any state
        // carried over would show in the next engine.
        first.SendApplicationQuit();
        sf::LogCapture quiet;
        ASSERT_EQ(Controller::Instance(), nullptr);
    }
    // State looked up by the engine's address alone could hand this engine the old shutdown, and
    // the call below would return null.
    sf::Engine second(Deterministic());  // likely at the same address as the first
    second.CreateScene("Main");
    Controller* fresh = Controller::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->engine(), &second);

    Controller* other = nullptr;
    // The current engine is a per-thread matter: this thread builds its own while the other engine
    // is still alive, and each side must get its own instance.
    std::thread world([&] {
        sf::Engine own(Deterministic());
        own.CreateScene("Main");
        other = Controller::Instance();
        EXPECT_EQ(Controller::Instance(), other);
        EXPECT_EQ(&other->engine(), &own);
        other = nullptr;  // dies with its engine
    });
    world.join();
    EXPECT_EQ(Controller::Instance(), fresh);
}

TEST(SingletonEngineTest, NoEngineMeansNoInstance) {
    // Precondition: engines of earlier tests must have been destroyed and deregistered, or the
    // call below would find one and create an instance in it.
    ASSERT_EQ(sf::Engine::Current(), nullptr);
    EXPECT_EQ(Controller::Instance(), nullptr);
}

}  // namespace
