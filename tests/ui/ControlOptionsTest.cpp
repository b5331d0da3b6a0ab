// The control options at work in a match: the left-handed layout swaps the sides of the
// joystick and the buttons, the fixed joystick stays where it rests, the sizes scale the
// controls, vibration buzzes on a burn and a blow, and less motion stops the camera's shakes.
#include <gtest/gtest.h>

#include "app/PlayerOptions.h"
#include "app/RoadWorld.h"
#include "platform/input/Haptics.h"
#include "platform/rig/CameraNoise.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "presentation/CameraManager.h"
#include "runners/Player.h"
#include "ui/UIGame.h"
#include "ui/UISkill.h"

namespace {

using apptest::RoadWorld;

/// A returning player's match of stage 1, its race started.
struct Race {
    Race() {
        world.manager->SetTutorialDone();
        world.engine.Frame();
        match = world.EnterMatch(1);
        if (!match || !world.RunUntil([&] { return match->IsRaceStarted(); }, 30.0f))
            throw std::runtime_error("no race");
        hud = match->GetUIGame();
    }
    sf::ScreenRect Rect(const sf::Component& c) { return sf::ui::FrameOf(*c.node()).rect; }
    float CentreX(const sf::Component& c) { return Rect(c).x + Rect(c).width * 0.5f; }
    void Options(void (*change)(PlayerOptions&)) {
        PlayerOptions o = world.manager->GetOptions();
        change(o);
        world.manager->SetOptions(o);
        world.engine.Frame();
    }

    RoadWorld world;
    Ingame* match = nullptr;
    UIGame* hud = nullptr;
};

TEST(ControlOptions, LeftHandedSwapsTheSidesAndTheSizesScaleTheControls) {
    Race r;
    const float width = static_cast<float>(r.world.input().screenWidth());
    sf::ui::Joystick& stick = *r.hud->joystick;
    EXPECT_LT(r.CentreX(*stick.background), width / 2);
    EXPECT_GT(r.CentreX(*r.hud->btnAttack), width / 2);
    EXPECT_GT(r.CentreX(*r.hud->btnSkill), width / 2);
    const float attackWidth = r.Rect(*r.hud->btnAttack).width;
    const float radius = stick.radius;

    // Changed in the match, laid out at once: mirrored, bigger buttons, a smaller stick.
    r.Options([](PlayerOptions& o) {
        o.leftHanded = true;
        o.buttonSize = 1.5f;
        o.joystickSize = 0.75f;
    });
    EXPECT_GT(r.CentreX(*stick.background), width / 2);
    EXPECT_LT(r.CentreX(*r.hud->btnAttack), width / 2);
    EXPECT_LT(r.CentreX(*r.hud->btnSkill), width / 2);
    EXPECT_NEAR(r.Rect(*r.hud->btnAttack).width, attackWidth * 1.5f, 1.0f);
    EXPECT_FLOAT_EQ(stick.radius, radius * 0.75f);
    // The stick still steers from its new side.
    const sf::ScreenRect base = r.Rect(*stick.background);
    const glm::vec2 at{base.x + base.width / 2, base.y + base.height / 2};
    r.world.input().Inject(sf::PointerEvent{sf::PointerPhase::Down, 1, at});
    r.world.input().Inject(sf::PointerEvent{sf::PointerPhase::Move, 1, at + glm::vec2(0, -80)});
    r.world.engine.Frame();
    EXPECT_GT(stick.Vertical(), 0.5f);

    // Back to right-handed: the authored layout.
    r.world.input().Inject(sf::PointerEvent{sf::PointerPhase::Up, 1, at});
    r.Options([](PlayerOptions& o) { o = PlayerOptions{}; });
    EXPECT_LT(r.CentreX(*stick.background), width / 2);
    EXPECT_NEAR(r.Rect(*r.hud->btnAttack).width, attackWidth, 1.0f);
}

TEST(ControlOptions, AFixedJoystickLeansFromWhereItRests) {
    Race r;
    r.Options([](PlayerOptions& o) { o.joystickFixed = true; });
    sf::ui::Joystick& stick = *r.hud->joystick;
    const sf::ScreenRect base = r.Rect(*stick.background);
    const glm::vec2 rest{base.x + base.width / 2, base.y + base.height / 2};
    // A press well above the base: the base stays, the knob leans up at once.
    const glm::vec2 press = rest + glm::vec2(0, -base.height);
    r.world.input().Inject(sf::PointerEvent{sf::PointerPhase::Down, 1, press});
    r.world.engine.Frame();
    EXPECT_TRUE(stick.held());
    EXPECT_NEAR(stick.Vertical(), 1.0f, 1e-3f);
    const sf::ScreenRect held = r.Rect(*stick.background);
    EXPECT_NEAR(held.x, base.x, 0.5f);
    EXPECT_NEAR(held.y, base.y, 0.5f);
}

TEST(ControlOptions, VibrationBuzzesOnABlowAndABurnWhileItIsOn) {
    Race r;
    const sf::Haptics& haptics = sf::Haptics::Of(r.world.engine);
    Player& player = *r.match->GetPlayer();
    player.onHit.Invoke();
    EXPECT_EQ(haptics.requests(), 1);
    r.Options([](PlayerOptions& o) { o.vibration = false; });
    player.onHit.Invoke();
    EXPECT_EQ(haptics.requests(), 1);
    r.Options([](PlayerOptions& o) { o.vibration = true; });
    player.Die();
    EXPECT_EQ(haptics.requests(), 2);
}

TEST(ControlOptions, LessMotionStopsTheCamerasShakes) {
    Race r;
    CameraManager& rig = *CameraManager::Instance();
    const auto gain = [&] {
        const sf::VirtualCamera* live =
            rig.GetController()->Get(CameraController::CameraMode::GamePlayer).virtualCamera.get();
        const sf::CameraNoise* noise = live ? live->GetNoise() : nullptr;
        return noise ? noise->amplitudeGain : 0.0f;
    };
    r.Options([](PlayerOptions& o) { o.reducedMotion = true; });
    rig.Shake(1.0f, 2.0f, 3.0f);
    r.world.engine.RunFor(0.3f);
    EXPECT_EQ(gain(), 0.0f);
    r.Options([](PlayerOptions& o) { o.reducedMotion = false; });
    rig.Shake(1.0f, 2.0f, 3.0f);
    r.world.engine.RunFor(0.3f);
    EXPECT_GT(gain(), 0.0f);
}

}  // namespace
