/*
 * Fades between per-scene post-processing looks and checks their weights frame by frame.
 * SetPostProcessingVolume moves the current group into the previous slot and starts the new one;
 * engine frames then raise one weight and lower the other until IsFading turns false. The tests
 * count frames of 1/60 s, which rests on the deterministic engine setting. The last test starts a
 * fade from scene data through an event binding and lets the shakers disturb a look's settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/feedback/VolumeShaker.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "presentation/PostProcessingController.h"

namespace {

/// Raises an event that scene data binds (a stand-in for whatever a scene uses).
class SceneCue : public sf::Component {
public:
    SF_COMPONENT(SceneCue)
    sf::Event<> onCue;
};

/// The authored looks, copied into a main scene.
class SceneLooks : public ::testing::Test {
protected:
    SceneLooks() : engine(Settings()) {
        RegisterGameTypesOnce();
        // Gives the component and its event the names used by the JSON in the last test; without
        // them the template could not create a SceneCue or bind onCue.
        sf::TypeRegistry::Global().Component<SceneCue>("SceneCue").Field("onCue", &SceneCue::onCue);
        engine.SetActiveScene(engine.CreateScene("Main"));
        sf::Node* looks = sf::Resources::Of(engine).Instantiate("PostProcessing/SceneLooks");
        // Fatal assertions cannot be used in a constructor, so a missing template just leaves
        // controller null, which the first test checks.
        if (looks)
            controller = looks->GetComponent<PostProcessingController>();
        engine.Frame();  // calls come from inside a running frame
    }
    // Static, because it is called while the members are still being constructed.
    static sf::EngineSettings Settings() {
        sf::EngineSettings s;
        s.deterministic = true;
        return s;
    }
    // Finds a look by the short name, such as "Main" for "Scenes/Main", and returns the live
    // volume, so weights read through it are current. An unknown name throws, which fails the test
    // instead of handing back a null.
    sf::PostProcessVolume& Look(const char* scene) {
        for (const auto& group : controller->postProcessingGroups)
            if (group.SceneName() == scene)
                return *group.volume;
        throw std::runtime_error(std::string("no look for ") + scene);
    }
    /// Frames until the fade ends; the weights of two looks after each frame.
    std::vector<std::pair<float, float>> Fade(const char* from, const char* to) {
        std::vector<std::pair<float, float>> weights;
        // The cap of 600 frames, ten seconds, keeps a fade that never ends from hanging the test.
        // With no fade running the result is empty.
        while (controller->IsFading() && weights.size() < 600) {
            engine.Frame();
            weights.emplace_back(Look(from).weight, Look(to).weight);
        }
        return weights;
    }

    sf::Engine engine;
    PostProcessingController* controller = nullptr;
};

TEST_F(SceneLooks, EveryLookStartsHiddenAndTheFirstFadesInFromNothing) {
    ASSERT_NE(controller, nullptr);
    ASSERT_GE(controller->postProcessingGroups.size(), 6u);
    for (const auto& group : controller->postProcessingGroups) {
        ASSERT_TRUE(group.volume && group.colorAdjustmentShaker &&
                    group.chromaticAberrationShaker && group.lensDistortionShaker);
        // A look is hidden by its node being inactive, so it has no effect whatever its weight
        // says.
        EXPECT_FALSE(group.volume->node()->activeSelf()) << group.sceneAsset;
    }
    EXPECT_EQ(controller->postProcessingGroups[0].sceneAsset, "Scenes/Main");
    EXPECT_EQ(controller->postProcessingGroups[0].SceneName(), "Main");

    // With no look before, only the new one has a weight to set.
    controller->SetPostProcessingVolume("Main");
    sf::PostProcessVolume& main = Look("Main");
    EXPECT_TRUE(main.node()->activeSelf());
    EXPECT_NEAR(main.weight, 1.0f / 60.0f, 1e-6f);  // the fade's first step runs at once
    EXPECT_EQ(controller->GetCurrent().volume.get(), &main);
    EXPECT_FALSE(controller->GetPrevious().volume);
    // The call took the first of 60 steps, so 59 frames remain. Up to 61 are allowed, since a sum
    // of sixtieths may round to just under 1.
    std::vector<float> w;
    while (controller->IsFading())
        engine.Frame(), w.push_back(main.weight);
    ASSERT_GE(w.size(), 59u);
    EXPECT_LE(w.size(), 61u);
    for (size_t i = 1; i < w.size(); ++i)
        EXPECT_GE(w[i], w[i - 1]);
    // Compared exactly: the fade has to finish on 1 itself, not on whatever the summed steps come
    // to.
    EXPECT_EQ(main.weight, 1.0f);
}

TEST_F(SceneLooks, ACrossFadeTakesASecondAtSpeedOneAndEndsExactlyOnTheNewLook) {
    controller->SetPostProcessingVolume("Main");
    // 1.5 s outlasts the one-second fade, so the next one starts from a look at full weight.
    engine.RunFor(1.5f);
    controller->SetPostProcessingVolume("Course2");
    EXPECT_EQ(controller->GetPrevious().volume.get(), &Look("Main"));
    EXPECT_EQ(controller->GetCurrent().volume.get(), &Look("Course2"));
    const auto weights = Fade("Main", "Course2");
    EXPECT_NEAR(static_cast<double>(weights.size()) / 60.0, 1.0, 2.0 / 60.0);
    // The last entry is left out here and checked exactly below. Entry 0 is already the second
    // step, because the call made the first: (0 + 2) / 60 = 0.033.
    for (size_t i = 0; i + 1 < weights.size(); ++i) {
        EXPECT_NEAR(weights[i].first + weights[i].second, 1.0f, 1e-5f);
        EXPECT_NEAR(weights[i].second, std::min(1.0f, (i + 2) / 60.0f), 1e-4f);  // +1/60 a frame
    }
    EXPECT_EQ(Look("Main").weight, 0.0f);
    EXPECT_EQ(Look("Course2").weight, 1.0f);
    EXPECT_TRUE(Look("Main").node()->activeSelf());  // left on at weight 0

    // Twice as fast, half the time.
    controller->swapSpeed = 2.0f;
    controller->SetPostProcessingVolume("Course3");
    EXPECT_NEAR(Fade("Course2", "Course3").size() / 60.0, 0.5, 2.0 / 60.0);
    EXPECT_EQ(Look("Course3").weight, 1.0f);

    // A name without a look runs the last fade again.
    controller->SetPostProcessingVolume("Nowhere");
    EXPECT_EQ(controller->GetCurrent().volume.get(), &Look("Course3"));
    // Course2 had ended at 0, so 58/60 here shows that the weights went back to the start and took
    // one step at speed 2.
    EXPECT_NEAR(Look("Course2").weight, 1.0f - 2.0f / 60.0f, 1e-6f);
    Fade("Course2", "Course3");
    EXPECT_EQ(Look("Course3").weight, 1.0f);
}

TEST_F(SceneLooks, ANewFadeDuringAFadeStartsOverFromTheLookThatWasComingIn) {
    controller->SetPostProcessingVolume("Main");
    engine.RunFor(1.5f);
    controller->SetPostProcessingVolume("Course1");
    // 24 frames and the step made by the call give 25/60: Course1 stands near 0.42 and Main near
    // 0.58 when the next fade cuts in.
    engine.RunFor(0.4f);
    ASSERT_GT(Look("Main").weight, 0.5f);
    ASSERT_GT(Look("Course1").weight, 0.3f);
    // Only one previous look is kept. Course1 takes that place, and Main drops out of the fade
    // altogether.
    controller->SetPostProcessingVolume("Course4");
    EXPECT_EQ(controller->GetPrevious().volume.get(), &Look("Course1"));
    EXPECT_EQ(controller->GetCurrent().volume.get(), &Look("Course4"));
    EXPECT_NEAR(Look("Course1").weight, 1.0f - 1.0f / 60.0f, 1e-6f);  // back to full
    // The look that was going out is gone at once, not left half over the new ones.
    EXPECT_EQ(Look("Main").weight, 0.0f);
    Fade("Course1", "Course4");
    EXPECT_EQ(Look("Course1").weight, 0.0f);
    EXPECT_EQ(Look("Course4").weight, 1.0f);
    EXPECT_EQ(Look("Main").weight, 0.0f);
}

TEST_F(SceneLooks, SceneDataCallsTheFadeWithASceneNameAndTheShakesShakeTheirLook) {
    // The binding names its target by id within the template. Cloning has to lead it to the copy's
    // own child, which is why the result is read from the controller under the copy and not from
    // the fixture's.
    sf::Node* cue = sf::Resources::Of(engine).LoadTemplateFromString(R"({
        "id": "cue",
        "components": [{"type": "SceneCue", "onCue": [
            {"target": "looks", "method": "SetPostProcessingVolume", "argument": "Course5"}]}],
        "children": [{"template": "PostProcessing/SceneLooks", "id": "looks"}]
    })");
    ASSERT_NE(cue, nullptr);
    sf::Node* copy = engine.Clone(*cue);
    auto* looks = copy->GetComponentInChildren<PostProcessingController>();
    // Invoke passes nothing; the scene name comes from the argument stored in the binding.
    copy->GetComponent<SceneCue>()->onCue.Invoke();
    EXPECT_EQ(looks->GetCurrent().SceneName(), "Course5");
    EXPECT_TRUE(looks->IsFading());

    const PostProcessingController::PostProcessingGroup& group = looks->GetCurrent();
    // Copied by value, because the shakers change the volume's settings in place.
    const sf::PostProcessSettings authored = group.volume->settings;
    group.chromaticAberrationShaker->Play();
    group.lensDistortionShaker->Play();
    engine.Frame();
    EXPECT_GT(group.volume->settings.chromaticAberration, 0.0f);
    EXPECT_GT(group.volume->settings.lensDistortion, 0.0f);
    // One second outlasts both shakes and the rest of the fade, after which the settings must
    // equal the authored ones exactly, with no offset left behind.
    engine.RunFor(1.0f);
    EXPECT_EQ(group.volume->settings, authored);
    EXPECT_EQ(group.volume->weight, 1.0f);
}

}  // namespace
