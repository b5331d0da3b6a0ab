/*
 * Exercises loading and unloading scenes: at once, asynchronously, from a string, and with input
 * that fails. The fixture writes small JSON scenes and templates to a data folder and records the
 * manager's notifications as text, so a test can compare their exact order. An asynchronous load
 * has two stages: a worker reads the data, then a frame of the engine builds and activates the
 * scene. Tests therefore wait for the data first and run frames after, and an operation does not
 * become done by waiting alone.
 */
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/resources/ContentFixture.h"

namespace sftest {
namespace {

using namespace std::chrono_literals;

/// Notes how much of its scene exists when it wakes, and counts destructions.
class Witness : public sf::Component {
public:
    SF_COMPONENT(Witness)
    static inline int destroyed = 0;
    size_t rootsAtAwake = 0;
    // Lobby is the first of two roots in kMain, so waking it during the build would record 1; 2
    // shows that waking comes after the whole scene is built.
    void Awake() override { rootsAtAwake = node()->scene()->rootCount(); }
    void OnDestroy() override { ++destroyed; }
};

// Lobby's Mover refers to "cam", the id of a node further down, so the reference can be resolved
// only once both nodes exist.
constexpr const char* kMain = R"({"nodes": [
    {"name": "Lobby", "components": [{"type": "Mover", "target": "cam"}, {"type": "Witness"}]},
    {"name": "Camera", "id": "cam"}
]})";

// Dragon gets its content from a template that itself names another, and Wall is inactive so that
// a test can see its component stay unawakened.
constexpr const char* kCourse = R"({"nodes": [
    {"name": "Track", "components": [{"type": "Witness"}]},
    {"name": "Dragon", "template": "Course/Dragon", "position": [0, 0, 80]},
    {"name": "Wall", "active": false, "components": [{"type": "Mover"}]}
]})";

class SceneManagerTest : public ContentTest {
protected:
    SceneManagerTest() {
        // The scenes name "Witness" as a component type, so it has to be registered before one of
        // them is loaded.
        registry.Component<Witness>("Witness");
        scenes = &engine.AddSystem<sf::SceneManager>(engine);
        data.Write("Scenes/Main", kMain);
        data.Write("Scenes/Course1", kCourse);
        data.Write("Course/Dragon",
                   R"({"children": [{"name": "Head", "template": "Course/Fire"}]})");
        data.Write("Course/Fire", R"({"components": [{"type": "Spinner"}]})");
        scenes->sceneLoaded.AddListener([this](sf::Scene& s, sf::LoadSceneMode mode) {
            events.push_back("loaded " + s.name() +
                             (mode == sf::LoadSceneMode::Single ? " single" : " additive"));
        });
        scenes->sceneUnloaded.AddListener(
            [this](sf::Scene& s) { events.push_back("unloaded " + s.name()); });
        // The counter is static and outlives a test, so it starts from zero for each one.
        Witness::destroyed = 0;
    }

    /// Frames until the operation is done, waiting (bounded) for its worker each frame.
    bool RunUntilDone(sf::SceneLoadOperation& op, int maxFrames = 10) {
        // Waiting before the frame matters: simulated frames can pass faster than the worker
        // reads, and the limit of ten could run out with the data still on its way. A false result
        // means the operation was not done within the limit.
        for (int i = 0; i < maxFrames && !op.isDone(); ++i) {
            op.WaitForData(5s);
            engine.Frame();
        }
        return op.isDone();
    }

    sf::SceneManager* scenes = nullptr;
    std::vector<std::string> events;
};

TEST_F(SceneManagerTest, SingleReplacesLoadedScenesAdditiveAddsOne) {
    sf::Node* keep = engine.CreateNode("Keep");  // makes a scene "Untitled", which goes too
    engine.DontDestroyOnLoad(*keep);

    sf::Scene* main = scenes->LoadScene("Main");
    ASSERT_NE(main, nullptr) << Errors();
    // The persistent scene, where Keep now lives, is not part of this list.
    EXPECT_EQ(engine.scenes().size(), 1u);
    EXPECT_EQ(engine.activeScene(), main);
    EXPECT_EQ(main->name(), "Main");
    EXPECT_EQ(main->path(), "Scenes/Main");
    sf::Node* lobby = main->root(0);
    EXPECT_TRUE(lobby->activeInHierarchy());
    EXPECT_EQ(lobby->GetComponent<Mover>()->awakeCount, 1);
    EXPECT_EQ(lobby->GetComponent<Mover>()->target.get(), main->root(1));
    EXPECT_EQ(lobby->GetComponent<Witness>()->rootsAtAwake, 2u);  // the whole scene is there

    // The full path works as well as the short name: "Main" above was found as "Scenes/Main".
    sf::Scene* course = scenes->LoadScene("Scenes/Course1", sf::LoadSceneMode::Additive);
    ASSERT_NE(course, nullptr) << Errors();
    EXPECT_EQ(engine.scenes().size(), 2u);
    EXPECT_EQ(engine.activeScene(), main);  // additive leaves the active scene alone
    // A Ref is kept because the node is destroyed by the next single load; it then tests false,
    // where a raw pointer would dangle.
    sf::Ref<sf::Node> dragon = course->root(1);
    EXPECT_EQ(dragon->localPosition(), glm::vec3(0, 0, 80));
    ASSERT_NE(dragon->Find("Head"), nullptr);
    EXPECT_NE(dragon->Find("Head")->GetComponent<Spinner>(), nullptr);
    EXPECT_FALSE(course->root(2)->activeSelf());
    EXPECT_EQ(course->root(2)->GetComponent<Mover>()->awakeCount, 0);  // inactive: not awake

    sf::Scene* again = scenes->LoadScene("Main");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(engine.scenes().size(), 1u);
    EXPECT_EQ(engine.activeScene(), again);
    EXPECT_FALSE(dragon);
    // One Witness each from the old Main and Course1. The one in the new Main is alive and not
    // counted.
    EXPECT_EQ(Witness::destroyed, 2);
    EXPECT_EQ(keep->scene(), &engine.persistentScene());
    EXPECT_TRUE(keep->activeInHierarchy());
    // The order is part of the check: old scenes are reported unloaded, the latest loaded first,
    // before the new one is reported loaded.
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Untitled", "loaded Main single",
                                                "loaded Course1 additive", "unloaded Course1",
                                                "unloaded Main", "loaded Main single"}));
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_NE(scenes->LoadScene("Main"), nullptr);
    int completed = 0;
    auto op = scenes->LoadSceneAsync("Course1", sf::LoadSceneMode::Additive, [&] { ++completed; });
    // This must come before the next frame, which could otherwise activate the scene as soon as
    // the data is there.
    op->SetAllowSceneActivation(false);
    EXPECT_FALSE(op->isDone());
    // How far the worker has got is a matter of real time, so only the upper limit can be checked
    // here.
    EXPECT_LE(op->progress(), 0.9f);

    ASSERT_TRUE(op->WaitForData(5s));
    float last = op->progress();
    // The data is complete, yet frames may only move progress up towards 0.9, never back and never
    // past it while activation is held.
    for (int i = 0; i < 5; ++i) {
        engine.Frame();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.GetSceneByName("Course1"), nullptr);
    EXPECT_EQ(completed, 0);

    op->SetAllowSceneActivation(true);
    engine.Frame();
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    sf::Scene* course = engine.GetSceneByName("Course1");
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(op->scene(), course);
    EXPECT_TRUE(course->root(0)->activeInHierarchy());
    // Both nested templates were read by the worker and built on activation.
    EXPECT_NE(course->root(1)->Find("Head"), nullptr);
    // Course/Dragon and the Course/Fire that it names.
    EXPECT_EQ(resources->cachedTemplateCount(), 2u);
    EXPECT_EQ(events.back(), "loaded Course1 additive");
    EXPECT_EQ(scenes->pendingOperations(), 0u);

    engine.RunFrames(3);
    EXPECT_EQ(completed, 1);  // raised once
}

/// Starts a load from inside a frame, as game routines do.
class Loader : public sf::Component {
public:
    SF_COMPONENT(Loader)
    std::shared_ptr<sf::SceneLoadOperation> op;
    void Update() override {
        // One load only; without this each frame would start another.
        if (op)
            return;
        op = sf::SceneManager::Of(engine()).LoadSceneAsync("Course1", sf::LoadSceneMode::Single);
        // Waiting inside the update makes the data ready in the very frame of the request, so a
        // late worker cannot be what delays the activation.
        op->WaitForData(std::chrono::seconds(5));
    }
};

TEST_F(SceneManagerTest, ALoadStartedInAFrameActivatesNoEarlierThanTheNextOne) {
    sf::Node* n = engine.CreateNode("Loader");
    // A single load destroys the nodes of the scenes it replaces; the loader must survive it
    // because its operation is read afterwards.
    engine.DontDestroyOnLoad(*n);
    auto* loader = n->AddComponent<Loader>();
    engine.Frame();
    ASSERT_NE(loader->op, nullptr);
    EXPECT_FALSE(loader->op->isDone());  // data ready, but the caller may still hold it back
    engine.Frame();
    ASSERT_TRUE(loader->op->isDone());
    EXPECT_EQ(engine.activeScene(), loader->op->scene());
    EXPECT_EQ(engine.activeScene()->name(), "Course1");
}

TEST_F(SceneManagerTest, FailedLoadsAreDoneAndLeaveTheLoadedScenes) {
    ASSERT_NE(scenes->LoadScene("Main"), nullptr);
    // The first node is valid and the second is not, so the failure comes with part of the scene
    // already described and possibly built.
    data.Write("Scenes/Broken",
               R"({"nodes": [{"name": "A"}, {"components": [{"type": "Nope"}]}]})");
    events.clear();

    // A scene that has no file, one whose content cannot be built, and a name that climbs out of
    // the scene folder.
    for (const char* name : {"Missing", "Broken", "../Main"}) {
        // Cleared in each round so that the count below shows exactly one error per failed load.
        log.Clear();
        int completed = 0;
        auto op = scenes->LoadSceneAsync(name, sf::LoadSceneMode::Single, [&] { ++completed; });
        ASSERT_TRUE(RunUntilDone(*op)) << name;
        EXPECT_TRUE(op->failed());
        EXPECT_EQ(op->scene(), nullptr);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(engine.scenes().size(), 1u);
        EXPECT_EQ(engine.activeScene()->name(), "Main");
        EXPECT_EQ(log.Count(sf::LogLevel::Error), 1u) << Errors();
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(scenes->LoadScene("Broken"), nullptr);
    // The message names the file and the place in it: second node, first component, its type.
    EXPECT_NE(Errors().find("Scenes/Broken.json: nodes[1].components[0].type: unknown component"),
              std::string::npos)
        << Errors();
    EXPECT_EQ(engine.holdingScene().rootCount(), 0u);  // nothing half-built left behind
}

TEST_F(SceneManagerTest, UnloadCompletesAtALaterFrameWithNotification) {
    ASSERT_NE(scenes->LoadScene("Main"), nullptr);
    sf::Scene* course = scenes->LoadScene("Course1", sf::LoadSceneMode::Additive);
    ASSERT_NE(course, nullptr);
    sf::Ref<sf::Node> track = course->root(0);
    events.clear();

    int completed = 0;
    auto op = scenes->UnloadSceneAsync(*course, [&] { ++completed; });
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(scenes->UnloadSceneAsync("Course1"), op);  // already under way: the same one
    // The request alone destroys nothing; the scene stays whole until a frame runs.
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(track);

    engine.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(track);
    // Only Course1's Witness; the one in Main lives on.
    EXPECT_EQ(Witness::destroyed, 1);
    EXPECT_EQ(engine.GetSceneByName("Course1"), nullptr);
    EXPECT_EQ(engine.activeScene()->name(), "Main");
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Course1"}));

    // Reclaiming memory afterwards drops what nobody holds.
    data.Write("Stages/Stage1", R"({"type": "Stage"})");
    // The result is not kept, so the cache alone refers to the asset and it may be reclaimed.
    resources->Load<Stage>("Stages/Stage1");
    int reclaimed = 0;
    auto reclaim = scenes->UnloadUnusedAssets([&] { ++reclaimed; });
    engine.Frame();
    EXPECT_TRUE(reclaim->isDone());
    EXPECT_EQ(reclaimed, 1);
    EXPECT_EQ(resources->cachedAssetCount(), 0u);

    // Course1 is already gone, and the persistent scene cannot be unloaded. Each refusal gives
    // null and logs one error, hence the two.
    EXPECT_EQ(scenes->UnloadSceneAsync("Course1"), nullptr);
    EXPECT_EQ(scenes->UnloadSceneAsync(engine.persistentScene()), nullptr);
    EXPECT_EQ(log.Count(sf::LogLevel::Error), 2u);
}

TEST_F(SceneManagerTest, SceneFromStringAndAnEngineGoneWhileLoading) {
    sf::Scene* s = scenes->LoadSceneFromString(
        R"({"nodes": [{"name": "Only", "layer": "Obstacle", "tag": "Actor"}]})", "Test");
    ASSERT_NE(s, nullptr) << Errors();
    EXPECT_EQ(s->name(), "Test");
    // The layer is written by name in the scene and resolved to its number.
    EXPECT_EQ(s->root(0)->layer(), 8);
    EXPECT_TRUE(s->root(0)->CompareTag("Actor"));

    // Destroying an engine with a load in flight joins the worker; nothing leaks.
    auto other = std::make_unique<sf::Engine>(Deterministic());
    other->AddSystem<sf::Resources>(*other, sf::DataFolder(data.root()), registry);
    auto op = sf::SceneManager::Of(*other).LoadSceneAsync("Course1");
    other.reset();
    // The operation is shared, so it can still be asked after its engine is gone. No frame ran to
    // activate the scene, so it is not done.
    EXPECT_FALSE(op->isDone());
    // Makes the fixture's engine current again after the second one, before teardown uses it.
    engine.MakeCurrent();
}

}  // namespace
}  // namespace sftest
