/*
 * Drives additive and single scene loads through static requests and checks the controller's
 * bookkeeping against the scenes the engine really holds. A request takes a handle at once, while
 * the loading or unloading itself needs frames, so the tests look at the handle first, run some
 * frames and then count scenes, callbacks and events. An additive scene keeps its handle until it
 * is unloaded; a single load gives its own up on completion. Scenes come from small JSON files
 * that the fixture writes before anything is loaded.
 */
#include "framework/SceneController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/resources/ContentFixture.h"
#include "platform/scene/SceneManager.h"

namespace {

using Brindle::SceneController;

class SceneControllerTest : public sftest::ContentTest {
protected:
    SceneControllerTest() {
        data.Write("Scenes/Main", R"({"nodes": [{"name": "Lobby"}]})");
        data.Write("Scenes/Course1", R"({"nodes": [{"name": "Track"}, {"name": "Goal"}]})");
        data.Write("Scenes/Course2", R"({"nodes": [{"name": "Track"}]})");
        // The starting scene goes through the scene manager and not the controller, so it is
        // missing from ActiveScenes() even while it is loaded. The listeners are added afterwards,
        // and the tests expect no event for it.
        sf::SceneManager::Of(engine).LoadScene("Main");
        SceneController::onSceneLoaded().AddListener(
            [this](sf::Scene& s) { events.push_back("loaded " + s.name()); });
        SceneController::onSingleLoad().AddListener(
            [this](sf::Scene& s) { events.push_back("single " + s.name()); });
        SceneController::onSceneUnloaded().AddListener(
            [this](sf::Scene& s) { events.push_back("unloaded " + s.name()); });
    }

    SceneController& controller() { return *SceneController::Instance(); }
    // Counts by name among the engine's loaded scenes, so a scene loaded twice shows up as 2 where
    // a plain lookup would hide it.
    int Count(const std::string& scene) const {
        return static_cast<int>(std::count_if(engine.scenes().begin(), engine.scenes().end(),
                                              [&](const auto& s) { return s->name() == scene; }));
    }
    /// Warnings and errors logged with this text.
    int Logged(const std::string& text) const {
        // The whole message must match; a partial match does not count.
        int n = 0;
        for (const auto& e : log.entries())
            n += e.message == text;
        return n;
    }

    std::vector<std::string> events;
};

TEST_F(SceneControllerTest,
       AnAdditiveLoadAskedForTwiceLoadsOnceBecomesActiveAndLoadsAgainAfterItsUnload) {
    int starts = 0, completions = 0;
    SceneController::AdditiveLoad(
        "Course1", true, [&] { ++starts; }, nullptr, [&] { ++completions; });
    // No frame has run since the first request, so the scene does not exist yet and only the
    // handle can reveal the duplicate. The repeat is dropped along with its callbacks, which
    // leaves both counters at 1 and not 2.
    SceneController::AdditiveLoad(
        "Course1", true, [&] { ++starts; }, nullptr, [&] { ++completions; });
    EXPECT_TRUE(controller().HasHandle("Course1"));
    engine.RunFrames(6);
    EXPECT_EQ(Count("Course1"), 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completions, 1);
    // Objects made from now on belong to the course and go with it.
    ASSERT_NE(engine.activeScene(), nullptr);
    EXPECT_EQ(engine.activeScene()->name(), "Course1");
    EXPECT_EQ(controller().ActiveScenes(), std::vector<std::string>{"Course1"});
    // An additive load raises the loaded event but not the single-load one.
    EXPECT_EQ(events, std::vector<std::string>{"loaded Course1"});

    int unloaded = 0;
    SceneController::Unload("Course1", nullptr, [&] { ++unloaded; });
    // The unload is only marked here; the scene, its handle and its place among the active scenes
    // go during the frames that follow.
    EXPECT_TRUE(controller().IsUnloading("Course1"));
    engine.RunFrames(3);
    EXPECT_EQ(unloaded, 1);
    EXPECT_EQ(Count("Course1"), 0);
    EXPECT_FALSE(controller().HasHandle("Course1"));
    EXPECT_TRUE(controller().ActiveScenes().empty());
    // With the active scene gone, the scene that was there before takes over again.
    EXPECT_EQ(engine.activeScene()->name(), "Main");

    // This works only because the unload removed the handle. A leftover one would make the request
    // look like a duplicate and be dropped.
    SceneController::AdditiveLoad("Course1", true, nullptr, nullptr, nullptr);
    engine.RunFrames(6);
    EXPECT_EQ(Count("Course1"), 1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"loaded Course1", "unloaded Course1", "loaded Course1"}));
}

TEST_F(SceneControllerTest, AHeldBackLoadWaitsAtNinetyPercentUntilActivated) {
    std::vector<float> reports;
    int completions = 0;
    // The false argument holds the scene back: its data is loaded, but the scene is not created
    // until activation is asked for.
    SceneController::AdditiveLoad(
        "Course2", false, nullptr, [&](float p) { reports.push_back(p); }, [&] { ++completions; });
    engine.RunFrames(30);
    // Loaded and held: no scene yet, the reports over, each below 100.
    EXPECT_EQ(Count("Course2"), 0);
    EXPECT_TRUE(controller().IsLoading("Course2"));
    // Completion is tied to the data being ready, not to the scene appearing, so it has already
    // fired while the count above is still 0.
    EXPECT_EQ(completions, 1);
    ASSERT_FALSE(reports.empty());
    for (float p : reports) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LT(p, 100.0f);
    }
    // Holding can last any number of frames, and progress must stay silent during it. The count is
    // taken now and compared after five more frames.
    const size_t reported = reports.size();
    engine.RunFrames(5);
    EXPECT_EQ(reports.size(), reported);

    SceneController::ActivateAdditiveScene("Course2");
    // The loading mark is dropped within the activation call itself, whereas the scene needs the
    // next frames to appear.
    EXPECT_FALSE(controller().IsLoading("Course2"));
    engine.RunFrames(2);
    EXPECT_EQ(Count("Course2"), 1);
    EXPECT_EQ(controller().ActiveScenes(), std::vector<std::string>{"Course2"});

    // Nothing is left to activate.
    SceneController::ActivateAdditiveScene("Course2");
    EXPECT_EQ(Logged("[SceneController] Not Found Loading Scene Course2"), 1);
}

TEST_F(SceneControllerTest, ProgressIsAPercentageOfTheDataPartOfTheLoad) {
    // The data part ends at 0.9, so percent = progress / 0.9 × 100, clamped to 0..100. For
    // example, 0.45 gives 50, 1.0 would give about 111 and is cut to 100, and -0.1 is raised to 0.
    const struct {
        float progress;
        float percent;
    } cases[] = {{0.0f, 0.0f}, {0.45f, 50.0f}, {0.9f, 100.0f}, {1.0f, 100.0f}, {-0.1f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SceneController::ProgressPercent(c.progress), c.percent) << c.progress;
}

TEST_F(SceneControllerTest, RequestsForScenesItDidNotLoadOrIsUnloadingAreRefused) {
    SceneController::ActivateAdditiveScene("Nowhere");
    EXPECT_EQ(Logged("[SceneController] Not Found Loading Scene Nowhere"), 1);

    // An unload of a scene never loaded does nothing at all, and never calls back.
    bool called = false;
    SceneController::Unload(
        "Course1", [&] { called = true; }, [&] { called = true; });
    // Ten frames give a wrongly accepted unload time to call back, so the flag staying false means
    // the request was really dropped.
    engine.RunFrames(10);
    EXPECT_FALSE(called);
    EXPECT_TRUE(events.empty());

    SceneController::AdditiveLoad("Course1", true, nullptr, nullptr, nullptr);
    engine.RunFrames(6);
    int first = 0, second = 0;
    SceneController::Unload("Course1", nullptr, [&] { ++first; });
    // The first unload is still pending, so this one is refused with a log entry and its callback
    // is discarded, not queued: first ends at 1 and second at 0.
    SceneController::Unload("Course1", nullptr, [&] { ++second; });
    EXPECT_EQ(Logged("[SceneController] Already Unloading Scene : Course1"), 1);
    engine.RunFrames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(Count("Course1"), 0);
}

TEST_F(SceneControllerTest, ASingleLoadReplacesTheScenesAndForgetsItsHandleWhenDone) {
    SceneController::AdditiveLoad("Course1", true, nullptr, nullptr, nullptr);
    engine.RunFrames(6);
    int completions = 0;
    SceneController::SingleLoadAsynchronously("Course2", nullptr, nullptr, [&] { ++completions; });
    // A single load holds a handle only while it runs; the check after the frames shows it
    // released even though the scene stays loaded.
    EXPECT_TRUE(controller().HasHandle("Course2"));
    engine.RunFrames(4);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(controller().HasHandle("Course2"));
    // Both the starting scene and the additively loaded one have to go, leaving just the new
    // scene.
    ASSERT_EQ(engine.scenes().size(), 1u);
    EXPECT_EQ(engine.activeScene()->name(), "Course2");
    // The position of the single-load event is left open because events of the replaced scenes may
    // surround it; the loaded event has to come last.
    EXPECT_NE(std::find(events.begin(), events.end(), "single Course2"), events.end());
    EXPECT_EQ(events.back(), "loaded Course2");
    // The controller itself stays: it is kept across scene loads.
    EXPECT_EQ(SceneController::Instance(), &controller());

    // A forgotten additive scene can be loaded again after SingleLoad cleared the books.
    SceneController::SingleLoad("Main");
    engine.RunFrames(4);
    // Its scene was replaced without an Unload request, so the handle has to be cleared by the
    // single load. Left behind, it would block a later additive load of the same name.
    EXPECT_FALSE(controller().HasHandle("Course1"));
    EXPECT_EQ(engine.activeScene()->name(), "Main");
}

}  // namespace
