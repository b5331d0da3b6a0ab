/*
 * Steps canvas group fades and image fades frame by frame in a test UI world and checks alpha,
 * colour, timing and notifications. The first fixture feeds the controller's finish events and the
 * callbacks of single calls into one log, so one comparison shows both what fired and in which
 * order. The second creates image faders, which also join a static list, so counting them relies
 * on faders of earlier tests having left it. Times are read from the engine's clock, which
 * advances with the frames the tests run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UITestSupport.h"
#include "ui/framework/CanvasGroupController.h"
#include "ui/framework/ImageFader.h"

namespace sftest {
namespace {

using Brindle::UI::CanvasGroupController;
using Brindle::UI::ImageFader;

class Fading : public UIWorld {
protected:
    Fading() {
        screen = Panel("Title", nullptr, kFull);
        group = screen->AddComponent<sf::ui::CanvasGroup>();
        controller = screen->AddComponent<CanvasGroupController>();
        controller->onIncreaseFinish += [this] { log.push_back("increase"); };
        controller->onDecreaseFinish += [this] { log.push_back("decrease"); };
    }
    /// Frames until the log grows; returns the game time it took.
    double RunUntilLogged(size_t entries, double limit = 3) {
        // The limit keeps a notification that never comes from hanging the test. On a timeout the
        // result is about the limit, 3 s by default, which fails the caller's check on the
        // expected time.
        const double start = engine.time();
        while (log.size() < entries && engine.time() - start < limit)
            Frame();
        return engine.time() - start;
    }
    // The callback keeps the bare pointer and reads the text only when it fires, so the text must
    // live that long; string literals do.
    CanvasGroupController::Callback Note(const char* what) {
        return [this, what] { log.push_back(what); };
    }
    static constexpr Place kFull{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    sf::Node* screen = nullptr;
    sf::ui::CanvasGroup* group = nullptr;
    CanvasGroupController* controller = nullptr;
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

TEST_F(Fading, AFadeInAtAConstantSpeedEndsExactlyOnItsTarget) {
    EXPECT_EQ(controller->canvasGroup.get(), group);  // the node's own group
    group->alpha = 0;
    controller->IncreaseAlphaToMax(2.4f, Note("start"), Note("finish"));
    EXPECT_TRUE(log.empty());  // even without a wait the fade begins in a later frame
    std::vector<float> seen;
    // Three entries are expected: both callbacks and then the controller's own event. The time
    // bound ends the loop if one is missing.
    while (log.size() < 3 && engine.time() < 2) {
        Frame();
        seen.push_back(group->alpha);
    }
    EXPECT_EQ(log, (Strings{"start", "finish", "increase"}));
    EXPECT_NEAR(engine.time(), 1.0 / 2.4, 2.0 / 60);  // about 0.42 s
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    for (float a : seen)
        EXPECT_LE(a, 1.0f);  // an overshoot is never shown
}

TEST_F(Fading, SpeedsTargetsAndTheAlreadyThereCase) {
    // A negative speed given to a decrease is the same fade.
    auto* other = Panel("Other", nullptr, kFull)->AddComponent<sf::ui::CanvasGroup>();
    auto* otherController = other->node()->AddComponent<CanvasGroupController>();
    controller->DecreaseAlphaToMin(-2.2f);
    otherController->DecreaseAlphaToMin(2.2f);
    // A full fade at 2.2 per second takes about 0.45 s, and 40 frames of 1/60 s last about 0.67 s,
    // so the two groups are also compared after both fades have ended. Only the first controller
    // writes to the log, hence the single entry below.
    for (int i = 0; i < 40; ++i) {
        Frame();
        ASSERT_FLOAT_EQ(group->alpha, other->alpha) << i;
    }
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(log, Strings{"decrease"});

    // Already at the target: finishes a frame later without changing the alpha.
    group->alpha = 1;
    log.clear();
    controller->IncreaseAlphaToMax(2.4f, nullptr, Note("finish"));
    Frame();
    EXPECT_EQ(log, (Strings{"finish", "increase"}));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    // Targets are clamped.
    group->alpha = 0.5f;
    // The target 1.5 is cut to 1, so the way from 0.5 at speed 5 takes 0.1 s. The decrease below
    // has its target cut to 0 and takes 0.2 s. Each run of 0.5 s leaves room to overshoot if the
    // clamp failed.
    controller->IncreaseAlphaToTarget(1.5f, 5);
    engine.RunFor(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    controller->DecreaseAlphaToTarget(-1, 5);
    engine.RunFor(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);

    // A startup wait comes first.
    log.clear();
    // In this overload the second number is the wait in seconds. The start callback fires after
    // it, so the time until the first log entry measures the wait alone, to within one and a half
    // frames.
    controller->IncreaseAlphaToMax(10.0f, 0.25f, Note("start"), nullptr);
    EXPECT_NEAR(RunUntilLogged(1), 0.25, 1.5 / 60);
}

TEST_F(Fading, NothingHappensForAnInactiveGroup) {
    const sf::RoutineHandle first = controller->IncreaseAlphaToMax(1.0f);
    EXPECT_TRUE(first);
    screen->SetActive(false);  // also stops the running fade, silently
    // A refused call starts nothing and hands back the handle of the last routine, so getting the
    // first handle again shows that no new fade was made.
    EXPECT_EQ(controller->DecreaseAlphaToMin(1.0f), first);
    controller->IncreaseAlphaToMax(1.0f, Note("start"), Note("finish"));
    controller->DecreaseAlphaToMin(1.0f, 0.0f, Note("start"), Note("finish"));
    // Two seconds are longer than a full fade at speed 1, so the empty log cannot come from
    // stopping too early.
    engine.RunFor(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(Fading, SettingsKeepTheLookStopTheWidgetsAndStillCatchTouches) {
    int behind = 0, inside = 0;
    // A button behind the title screen, and one on it.
    sf::Node* back = Panel("Behind", nullptr, kFull);
    back->AddComponent<sf::ui::Button>()->onClick += [&] { ++behind; };
    screen->SetParent(nullptr);
    screen->SetParent(canvasNode);  // the title is drawn last, over the other
    sf::Node* touch = Panel("Touch", screen, kFull);
    touch->AddComponent<sf::ui::Button>()->onClick += [&] { ++inside; };

    group->alpha = 0.7f;
    // This overload leaves alpha as it is. The widgets stop reacting but the group still takes the
    // touch, so neither the button on the screen nor the one behind it gets the tap.
    controller->SetSetting(false, true);
    EXPECT_FLOAT_EQ(group->alpha, 0.7f);
    Tap(270, 480);
    EXPECT_EQ(inside + behind, 0);
    controller->SetSetting(1, false, false);  // lets touches through
    Tap(270, 480);
    EXPECT_EQ(behind, 1);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

class Faders : public UIWorld {
protected:
    ImageFader* MakeFader(const char* name) {
        sf::Node* n = Panel(name, nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        return n->AddComponent<ImageFader>();
    }
    sf::ui::Image* ImageOf(ImageFader* f) { return f->node()->GetComponent<sf::ui::Image>(); }
};

TEST_F(Faders, AFadeInGoesFromTheCoverToTransparentAndReportsAFrameLater) {
    ImageFader* fader = MakeFader("Cover");
    fader->FadeImmediately(false);
    EXPECT_EQ(ImageOf(fader)->color, fader->fadeOutColor);
    fader->FadeImmediately(true);
    EXPECT_EQ(ImageOf(fader)->color, glm::vec4(0.0f));

    std::vector<std::string> log;
    fader->onFadeInStart += [&] { log.push_back("start"); };
    fader->onFadeInFinish += [&] { log.push_back("finish"); };
    // The pair is the duration and then the startup wait, both in seconds.
    fader->fadeIn = {1.0f, 0.0f};
    fader->FadeIn();
    Frame();  // the startup wait of 0 still waits a frame; the animation begins here
    const double t0 = engine.time();
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_TRUE(fader->IsFading());
    // The image was made transparent above, so the full cover colour here shows that a fade in
    // sets its own starting colour instead of going on from the current one.
    EXPECT_EQ(ImageOf(fader)->color, fader->fadeOutColor);
    double transparentAt = -1;
    while (log.size() < 2 && engine.time() - t0 < 3) {
        Frame();
        // The first transparent frame is kept apart from the frame of the finish event, because
        // the event comes one frame later and the fader counts as fading until then.
        if (transparentAt < 0 && ImageOf(fader)->color == glm::vec4(0.0f))
            transparentAt = engine.time();
        if (log.size() < 2) {
            EXPECT_TRUE(fader->IsFading());
        }
    }
    EXPECT_NEAR(transparentAt - t0, 1.0, 1e-4);
    EXPECT_NEAR(engine.time() - transparentAt, 1.0 / 60, 1e-4);
    EXPECT_FALSE(fader->IsFading());
}

TEST_F(Faders, AFadeThatFindsAnotherAnimatingOnlyReportsItsEnd) {
    ImageFader* fader = MakeFader("Cover");
    int outStarts = 0, outFinishes = 0;
    fader->onFadeOutStart += [&] { ++outStarts; };
    fader->onFadeOutFinish += [&] { ++outFinishes; };
    bool completed = false;
    // The fade in animates from about 0.1 s to 1.1 s. The fade out wakes at 0.5 s, finds it
    // running and completes without its own second of animation, so all its notifications are in
    // by 0.55 s. By then the fade in has run about 0.45 s, which puts alpha near 0.55, inside the
    // bounds below.
    fader->StartRoutine(fader->Fade(true, 1.0f, 0.1f));
    fader->StartRoutine(fader->Fade(false, 1.0f, 0.5f, nullptr, [&] { completed = true; }));
    engine.RunFor(0.55f);
    EXPECT_EQ(outStarts, 1);
    EXPECT_EQ(outFinishes, 1);
    EXPECT_TRUE(completed);
    // The fade in goes on undisturbed.
    const float alpha = ImageOf(fader)->color.a;
    EXPECT_GT(alpha, 0.4f);
    EXPECT_LT(alpha, 0.6f);
}

TEST_F(Faders, AllFadersAreRegisteredAndFadeTogether) {
    ImageFader* a = MakeFader("A");
    ImageFader* b = MakeFader("B");
    ASSERT_EQ(ImageFader::cameraFades().size(), 2u);
    EXPECT_EQ(ImageFader::cameraFades()[0], a);
    ImageFader::FadeAllCamerasImmediately(false);
    EXPECT_EQ(ImageOf(b)->color, b->fadeOutColor);

    // The routine ends once every fade it started has ended.
    const sf::RoutineHandle all = a->StartRoutine(ImageFader::FadeAllCameras(a, true, 0.5f));
    // At 0.3 s the 0.5 s fades are still under way; the next run brings the total to 0.7 s, past
    // their end and the extra frame for reporting.
    engine.RunFor(0.3f);
    EXPECT_TRUE(a->IsRoutineRunning(all));
    EXPECT_TRUE(b->IsFading());
    engine.RunFor(0.4f);
    EXPECT_FALSE(a->IsRoutineRunning(all));
    EXPECT_EQ(ImageOf(a)->color, glm::vec4(0.0f));
    EXPECT_EQ(ImageOf(b)->color, glm::vec4(0.0f));

    // Destroying the node must take its fader off the static list at once, or later group fades
    // would reach a dead pointer.
    engine.DestroyImmediate(b->node());
    ASSERT_EQ(ImageFader::cameraFades().size(), 1u);
    EXPECT_EQ(ImageFader::cameraFades()[0], a);
}

}  // namespace
}  // namespace sftest
