/*
 * Checks the shipped animation data and the loader that reads it. Controllers are read from the
 * real data folder, both directly and through the resource cache, then looked up by state name or
 * played on an animator in a deterministic engine to measure root motion and follow-on states.
 * Broken controllers are fed in as JSON text, and each must be refused with a message that says
 * where the fault lies. The last tests cover refused paths and scene templates that refer to a
 * controller by path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "platform/anim/AnimationLoader.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"

namespace {

// One controller file, given relative to the data folder and without an extension, with the state
// names that must exist in it. A state renamed in the data but not here fails the lookup below.
struct ControllerCase {
    std::string path;
    std::vector<std::string> states;  // every state the game plays by name
};

// The names the runners, dragon, cover and reward box play; each clip is named as its state,
// since end-of-clip callbacks are registered by clip name.
const std::vector<ControllerCase> kGameControllers = {
    {"Animations/Runner",
     {"idle", "run", "landing", "standup", "fall", "attack", "death1", "death2", "death3",
      "dancing1", "dancing2", "dancing3", "throw", "block", "slide"}},
    {"Animations/Dragon",
     {"FlyIdle", "FlyFireBreathAttack-Start", "FlyFireBreathAttack-Middle",
      "FlyFireBreathAttack-End"}},
    {"Animations/SceneTransition",
     {"idle", "idle_to_transition", "transition_idle", "transition_idle_to_finish"}},
    {"Animations/RewardBox", {"idle", "idle_to_spawn", "spawn_idle", "open"}},
};

// Fixed-step settings, so RunFor covers the same frames on every run and the positions measured
// below are repeatable.
sf::EngineSettings Deterministic() {
    sf::EngineSettings s;
    s.deterministic = true;
    return s;
}

// Loads each controller by both routes and holds both results to the same checks, so a cached load
// cannot differ unnoticed from a direct one. An ASSERT failure leaves the whole test, so later
// controllers are then not checked; the trace names the one that failed.
TEST(AnimationData, GameControllersLoadWithEveryStateTheGamePlays) {
    sf::Engine engine(Deterministic());
    sf::TypeRegistry registry;
    sf::RegisterAnimationTypes(registry);
    auto& resources =
        engine.AddSystem<sf::Resources>(engine, sf::DataFolder(STILLFIRE_DATA_DIR), registry);
    for (const ControllerCase& c : kGameControllers) {
        SCOPED_TRACE(c.path);
        sf::LogCapture capture;  // no warnings either (events beyond a clip's end)
        const auto direct = sf::LoadAnimatorController(STILLFIRE_DATA_DIR, c.path);
        const auto cached = resources.Load<sf::AnimatorController>(c.path);
        ASSERT_TRUE(direct);
        ASSERT_TRUE(cached);
        EXPECT_TRUE(capture.entries().empty());
        for (const auto* controller : {direct.get(), cached.get()}) {
            // Equal counts back up the one-clip-per-state naming: an extra clip, or a second state
            // sharing a clip, would upset the balance.
            EXPECT_EQ(controller->states.size(), controller->clips.size());
            for (const std::string& name : c.states) {
                const int s = controller->FindState(name);
                // FindState gives a negative index for an unknown name, so this has to stop the
                // test before the index is used on the next line.
                ASSERT_GE(s, 0) << name;
                EXPECT_EQ(controller->states[s].clip->name, name);
            }
            EXPECT_GE(controller->FindState(controller->defaultState), 0);
        }
    }
}

// Measures how far each state's root motion moves a node in two seconds. The node starts at the
// origin and is turned to face -z, so "fall" with 1.6 forward must end at z = -1.6 with x still 0.
// "run" and "idle" must stay put, as their clips carry no motion of their own.
TEST(AnimationData, FallAndAttackCarryTheRunnerForward) {
    const auto runner = sf::LoadAnimatorController(STILLFIRE_DATA_DIR, "Animations/Runner");
    ASSERT_TRUE(runner);
    struct Carry {
        const char* state;
        float forward;
    };
    for (const Carry c : {Carry{"fall", 1.6f}, Carry{"attack", 1.2f}, Carry{"slide", 3.0f},
                          Carry{"run", 0.0f}, Carry{"idle", 0.0f}}) {
        SCOPED_TRACE(c.state);
        // A new engine for each case puts the node back at the origin, so distances do not add up
        // across states.
        sf::Engine engine(Deterministic());
        sf::Node* model = engine.CreateNode("model");
        model->SetEulerAngles({0, 180, 0});  // facing -z
        auto* animator = model->AddComponent<sf::Animator>(runner);
        animator->applyRootMotion = true;
        ASSERT_TRUE(animator->Play(c.state));
        engine.RunFor(2.0f);
        EXPECT_NEAR(model->position().z, -c.forward, 1e-3f);
        EXPECT_NEAR(model->position().x, 0.0f, 1e-3f);
    }
}

// Only the two transitions are played by name. Reaching "transition_idle" and then "idle" within a
// second each depends on the follow-on states set in the data.
TEST(AnimationData, CoverClosesIntoItsRestingStateAndOpensBackToIdle) {
    sf::Engine engine(Deterministic());
    auto* animator = engine.CreateNode("cover")->AddComponent<sf::Animator>(
        sf::LoadAnimatorController(STILLFIRE_DATA_DIR, "Animations/SceneTransition"));
    animator->Play("idle_to_transition");
    engine.RunFor(1.0f);
    EXPECT_TRUE(animator->IsInState("transition_idle"));
    animator->Play("transition_idle_to_finish");
    engine.RunFor(1.0f);
    EXPECT_TRUE(animator->IsInState("idle"));
}

// The label becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores. The message need only be a part of the reported error.
struct BadCase {
    const char* label;
    const char* json;
    const char* message;
};

class BadControllers : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadControllers, AreRefusedWithAReason) {
    std::string error;
    // The name passed here is the prefix of the reported errors, hence "Bad: clips[0].length" in
    // the expected texts.
    const auto c = sf::ParseAnimatorController(GetParam().json, "Bad", error);
    EXPECT_FALSE(c);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Most cases hold a single fault. Those with an empty "states" array still expect the clip's
// error, so an empty array passes the "required" check that a missing key fails. Positions in
// messages count from zero: the second clip named "a" is reported as clips[1].
INSTANTIATE_TEST_SUITE_P(
    Loader, BadControllers,
    ::testing::Values(
        BadCase{"no_states", R"({"clips": []})", "clips and states are required"},
        BadCase{"zero_length", R"({"clips": [{"name": "a", "length": 0}], "states": []})",
                "Bad: clips[0].length: 0 is out of range: it must be above 0"},
        BadCase{"wrong_type", R"({"clips": [{"name": "a", "length": "long"}], "states": []})",
                "Bad: clips[0].length: expected a number"},
        BadCase{"negative_frame",
                R"({"clips": [{"name": "a", "length": 1, "events": [{"id": "e", "frame": -1}]}],
                    "states": []})",
                "Bad: clips[0].events[0].frame: -1 is out of range: it must be at least 0"},
        BadCase{"key_out_of_range",
                R"({"clips": [{"name": "a", "length": 1, "rootMotion": [{"t": 2}]}],
                    "states": []})",
                "Bad: clips[0].rootMotion[0].t: 2 is out of range: it must be at most 1"},
        BadCase{"twice", R"({"clips": [{"name": "a", "length": 1}, {"name": "a", "length": 2}],
                             "states": []})",
                "Bad: clips[1]: clip 'a' is defined twice"},
        BadCase{"unknown_clip", R"({"clips": [], "states": [{"name": "run"}]})",
                "state 'run' plays unknown clip 'run'"},
        BadCase{
            "unknown_next",
            R"({"clips": [{"name": "a", "length": 1}], "states": [{"name": "a", "next": "b"}]})",
            "followed by unknown state 'b'"},
        BadCase{"unknown_default",
                R"({"defaultState": "b", "clips": [{"name": "a", "length": 1}],
                    "states": [{"name": "a"}]})",
                "default state 'b' does not exist"},
        BadCase{"other_asset", R"({"type": "Stage", "clips": [], "states": []})",
                "Bad: type: not an AnimatorController"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AnimationData, LoadingRefusesPathsOutsideTheFolderAndMissingFiles) {
    sf::LogCapture capture;
    EXPECT_FALSE(sf::LoadAnimatorController(STILLFIRE_DATA_DIR, "../data/Animations/Runner"));
    EXPECT_FALSE(sf::LoadAnimatorController(STILLFIRE_DATA_DIR, "/etc/passwd"));
    EXPECT_FALSE(sf::LoadAnimatorController(STILLFIRE_DATA_DIR, "Animations/Nope"));
    // Exactly one error for each of the three refused loads: a silent refusal or a doubled report
    // would both change the count.
    EXPECT_EQ(capture.Count(sf::LogLevel::Error), 3u);
}

TEST(AnimationData, TemplatesNameTheirAnimatorControllerByPath) {
    sf::Engine engine(Deterministic());
    sf::TypeRegistry registry;
    // The registry must know the animation types before a template is loaded, since the template
    // names its component only by the type string "Animator".
    sf::RegisterAnimationTypes(registry);
    auto& resources =
        engine.AddSystem<sf::Resources>(engine, sf::DataFolder(STILLFIRE_DATA_DIR), registry);
    sf::Node* root = resources.LoadTemplateFromString(R"({"name": "Model", "components": [
        {"type": "Animator", "controller": "Animations/Runner", "applyRootMotion": true,
         "speed": 0.5}]})");
    ASSERT_NE(root, nullptr);
    const auto* animator = root->GetComponent<sf::Animator>();
    ASSERT_NE(animator, nullptr);
    // Compares the controllers themselves, not their contents: the template must share the cached
    // one instead of loading its own copy.
    EXPECT_EQ(animator->controller(), resources.Load<sf::AnimatorController>("Animations/Runner"));
    EXPECT_TRUE(animator->applyRootMotion);
    EXPECT_FLOAT_EQ(animator->speed, 0.5f);

    // Capturing starts only after the good template has loaded, so the message found below comes
    // from the bad one. There the controller is written inline without states, and that one bad
    // field makes the whole template load return null.
    sf::LogCapture capture;
    EXPECT_EQ(resources.LoadTemplateFromString(
                  R"({"components": [{"type": "Animator", "controller": {"clips": []}}]})", "bad"),
              nullptr);
    EXPECT_TRUE(capture.Contains("controller: clips and states are required"));
}

}  // namespace
