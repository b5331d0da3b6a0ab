/*
 * Poses the limbs of the real Common1 model and checks the result by measured angles. An Animator
 * plays a named state, RunnerPoser turns that state and its time into limb rotations while engine
 * frames run, and the tests read the limb nodes back. PoseFor, which gives the pose for a clip
 * family, a time and a clip length, is also tested on its own without an engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "app/GameWorld.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "presentation/RunnerPoser.h"
#include "presentation/RunnerPoses.h"

namespace {

/// Degrees between a limb's hanging direction and straight down, signed by whether its lower
/// end is ahead (+) or behind (-) of the joint, in the model's frame.
float Swing(const sf::Node& limb, const sf::Node& model) {
    // The inverse rotation takes the model's heading out. A limb hanging straight gives (0, -1, 0)
    // and atan2(0, 1) = 0; one pointing straight ahead gives (0, 0, 1) and 90 degrees, straight
    // behind -90. A sideways lean in x is ignored.
    const glm::vec3 down = glm::inverse(model.rotation()) * (limb.rotation() * glm::vec3(0, -1, 0));
    return glm::degrees(std::atan2(down.z, -down.y));
}

/// A runner model copied from the real template, posed.
class PosedRunner : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypesOnce();
        sf::EngineSettings s;
        s.deterministic = true;
        engine = std::make_unique<sf::Engine>(s);
        AddGameSystems(*engine);
        engine->SetActiveScene(engine->CreateScene("Main"));
        // The loaded template stays untouched; only the clone gets a poser and is animated.
        sf::Node* source = sf::Resources::Current().LoadTemplate("Model/Common1");
        ASSERT_TRUE(source);
        model = engine->Clone(*source);
        // The course is empty: the body must not fall.
        if (sf::Rigidbody* body = model->GetComponent<sf::Rigidbody>())
            body->SetIsKinematic(true);
        // With the model turned by 90 degrees, a pose applied in world axes would give wrong
        // swings, as these are measured in the model's frame.
        model->SetEulerAngles({0.0f, 90.0f, 0.0f});
        poser = model->AddComponent<RunnerPoser>();
        animator = model->GetComponent<sf::Animator>();
        ASSERT_TRUE(animator);
        legL = model->FindDeep("LegL");
        legR = model->FindDeep("LegR");
        armL = model->FindDeep("ArmL");
        shoeL = model->FindDeep("ShoeL");
        look = model->FindDeep("Look");
        ASSERT_TRUE(legL && legR && armL && shoeL && look);
    }
    // Runs one frame after choosing the state, because the limbs take up the pose only when the
    // engine steps.
    void Play(const char* state) {
        animator->Play(state);
        engine->Frame();
    }
    /// The largest and smallest swing of a limb over `seconds`.
    std::pair<float, float> SwingRange(const sf::Node& limb, float seconds) {
        // Both start beyond any possible angle, so the first frame replaces them. If seconds is
        // under 1/60, no frame runs and these values come back.
        float lo = 1e9f, hi = -1e9f;
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            engine->Frame();
            lo = std::min(lo, Swing(limb, *model));
            hi = std::max(hi, Swing(limb, *model));
        }
        return {lo, hi};
    }

    // Held by pointer so that SetUp can build it once the settings are filled in. It owns the
    // nodes and components the raw pointers refer to.
    std::unique_ptr<sf::Engine> engine;
    sf::Node* model = nullptr;
    RunnerPoser* poser = nullptr;
    sf::Animator* animator = nullptr;
    sf::Node *legL = nullptr, *legR = nullptr, *armL = nullptr, *shoeL = nullptr, *look = nullptr;
};

TEST_F(PosedRunner, RunningSwingsArmsAndLegsInOpposition) {
    Play("run");
    // 0.6 s is 36 frames and also the clip length used for the footfall below, so the range takes
    // in a whole stride.
    const auto [lo, hi] = SwingRange(*legL, 0.6f);
    EXPECT_GT(hi, 25.0f);
    EXPECT_LT(lo, -25.0f);
    const auto [armLo, armHi] = SwingRange(*armL, 0.6f);
    EXPECT_GT(armHi - armLo, 60.0f);
    // At the right foot's footfall the right leg is ahead and the left behind.
    animator->Play("run", 0, 4.0f / 30.0f / 0.6f);
    // The state was started at a fraction of the clip, 4/30 s out of 0.6 s or about 0.22; this
    // frame poses the limbs from there.
    engine->Frame();
    EXPECT_GT(Swing(*legR, *model), 20.0f);
    EXPECT_LT(Swing(*legL, *model), -20.0f);
    // The shoe goes with its leg, hanging under it.
    const glm::vec3 hip = legL->position() + legL->up() * 0.33f;
    EXPECT_GT(glm::distance(shoeL->position(), hip), 0.6f);
    EXPECT_LT(glm::distance(shoeL->position(), legL->position() - legL->up() * 0.37f), 0.1f);
}

TEST_F(PosedRunner, AHeldAnimatorHoldsThePose) {
    Play("run");
    engine->RunFor(0.33f);
    animator->speed = 0.0f;
    // The time after stopping lets a blend still under way finish before the pose is recorded;
    // from then on it must not change at all.
    engine->RunFor(0.2f);
    const glm::quat held = legL->localRotation();
    const glm::vec3 at = legL->localPosition();
    engine->RunFor(1.0f);
    EXPECT_EQ(legL->localRotation(), held);
    EXPECT_EQ(legL->localPosition(), at);
    EXPECT_GT(std::abs(Swing(*legL, *model)), 5.0f);  // held mid-stride, not at rest
    animator->speed = 1.0f;
    engine->RunFor(0.1f);
    EXPECT_NE(legL->localRotation(), held);
}

TEST_F(PosedRunner, DeathAndFallLieTheBodyDownAndStandingUpRaisesIt) {
    for (const char* state : {"death1", "death2", "death3", "fall"}) {
        SCOPED_TRACE(state);
        // Each state starts from standing idle, so lying down is its own doing and not left over
        // from the state before.
        Play("idle");
        engine->RunFor(0.5f);
        // up().y is the cosine of the body's lean: over 0.95 is within about 18 degrees of
        // upright, and under 0.2 in size is within about 12 degrees of level, whichever side is
        // up.
        EXPECT_GT(look->up().y, 0.95f);
        Play(state);
        engine->RunFor(1.6f);
        EXPECT_LT(std::abs(look->up().y), 0.2f);   // lying
        EXPECT_GT(look->localPosition().y, 0.1f);  // on the ground, not in it
    }
    // The loop ended with "fall", so the body starts this clip lying down.
    Play("standup");
    engine->RunFor(1.2f);
    EXPECT_GT(look->up().y, 0.99f);
}

TEST_F(PosedRunner, ClipChangesBlendInsteadOfJumping) {
    Play("idle");
    engine->RunFor(0.5f);
    const float before = Swing(*armL, *model);
    animator->Play("attack", 0, 0.3f);  // mid-shove: arms far forward
    engine->Frame();
    // One frame after the change. A jump would already have brought the arm to the attack pose.
    const float first = Swing(*armL, *model);
    engine->RunFor(0.3f);
    EXPECT_EQ(poser->family(), "attack");
    // The pose the arm is heading for, taken straight from PoseFor at the animator's time with a
    // clip length of 0.8. The first frame may cover less than half of that angle.
    const float settled = PoseFor("attack", animator->GetTime(), 0.8f).armL.x;
    EXPECT_GT(std::abs(settled), 40.0f);
    EXPECT_LT(std::abs(first - before), 0.5f * std::abs(settled));
}

TEST(RunnerPoser, ToleratesMissingLimbsAndBodies) {
    RegisterGameTypesOnce();
    sf::EngineSettings s;
    s.deterministic = true;
    sf::Engine engine(s);
    AddGameSystems(engine);
    engine.SetActiveScene(engine.CreateScene("Main"));
    sf::Node* source = sf::Resources::Current().LoadTemplate("Model/Common1");
    ASSERT_TRUE(source);

    // Only one leg under the body.
    sf::Node* oneLeg = engine.Clone(*source);
    sf::Node* look = oneLeg->FindDeep("Look");
    for (const char* name : {"LegR", "ArmL", "ArmR", "Torso", "Head"})
        engine.DestroyImmediate(look->FindDeep(name));
    // Added after the limbs are destroyed, so its search for them meets the gaps.
    RunnerPoser* poser = oneLeg->AddComponent<RunnerPoser>();
    oneLeg->GetComponent<sf::Animator>()->Play("run");
    engine.RunFor(0.3f);
    EXPECT_TRUE(poser->bound());
    // quat(1, 0, 0, 0) has w first and is no rotation; any other value shows that the remaining
    // leg is still posed.
    EXPECT_NE(look->FindDeep("LegL")->localRotation(), glm::quat(1, 0, 0, 0));

    // No body at all: nothing to pose, nothing moves.
    sf::Node* bare = engine.CreateNode("Bare");
    // Sharing the first runner's controller gives this node a usable animator, so the body is what
    // it lacks.
    bare->AddComponent<sf::Animator>(oneLeg->GetComponent<sf::Animator>()->controller());
    sf::Node* arm = engine.CreateNode("ArmL", bare);
    arm->AddComponent<sf::MeshRenderer>(sf::Primitive::Capsule, sf::Color(1),
                                        glm::vec3(0.1f, 0.6f, 0.1f));
    RunnerPoser* barePoser = bare->AddComponent<RunnerPoser>();
    engine.RunFor(0.3f);
    // bound tells that the search has been done, not that it found something: body stays null, and
    // the arm keeps its rotation although it has a limb's name and a mesh.
    EXPECT_TRUE(barePoser->bound());
    EXPECT_EQ(barePoser->body(), nullptr);
    EXPECT_EQ(arm->localRotation(), glm::quat(1, 0, 0, 0));
}

TEST(RunnerPoses, EveryClipOfTheRunnerHasAPoseAndUnknownOnesRest) {
    for (const char* family :
         {"idle", "run", "landing", "standup", "fall", "attack", "death1", "death2", "death3",
          "dancing1", "dancing2", "dancing3", "throw", "block", "slide"}) {
        SCOPED_TRACE(family);
        float moved = 0.0f;
        for (int i = 0; i <= 20; ++i) {
            // Neighbouring samples 0.05 apart are compared and their differences added up, because
            // a looping clip may return to its first pose and show no change between its ends.
            const RunnerPose a = PoseFor(family, 0.05f * i, 1.0f);
            const RunnerPose b = PoseFor(family, 0.05f * i + 0.05f, 1.0f);
            moved += glm::length(a.armR - b.armR) + glm::length(a.legL - b.legL) +
                     glm::length(a.body - b.body) + glm::length(a.armL - b.armL);
            for (const glm::vec3& v : {a.body, a.spine, a.head, a.armL, a.armR, a.legL, a.legR})
                EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        }
        EXPECT_GT(moved, 10.0f);
    }
    // An unknown family falls back to a pose of zero angles, so a new clip without a pose leaves
    // the runner at rest.
    const RunnerPose rest = PoseFor("no such clip", 0.3f, 1.0f);
    EXPECT_EQ(rest.legL, glm::vec3(0.0f));
    // The family is known here, but a length of 0 gives no place within the clip; the answer is
    // the rest pose and not a division by zero.
    EXPECT_EQ(PoseFor("run", 0.3f, 0.0f).legL, glm::vec3(0.0f));  // a clip without length
}

}  // namespace
