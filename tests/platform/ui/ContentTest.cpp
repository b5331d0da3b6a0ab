/*
 * Loads screens from JSON through the resources system and checks the result as a running
 * interface: component values, references between nodes, layout in pixels and a tap that reaches a
 * button's handler. The fixture registers the UI types and sets a 540 x 960 screen before a test
 * loads anything.
 */
#include <gtest/gtest.h>

#include <string>

#include "UITestSupport.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITypes.h"

namespace sftest {
namespace {

class Content : public ::testing::Test {
protected:
    Content() {
        sf::ui::RegisterUITypes(registry);
        engine.AddSystem<sf::Input>().SetScreenSize(540, 960);
        resources = &engine.AddSystem<sf::Resources>(engine, sf::DataFolder(), registry);
    }
    // Declared before the engine, so it is destroyed after it and outlives the Resources system
    // that was given it.
    sf::TypeRegistry registry;
    sf::Engine engine{UIWorld::Settings()};
    sf::Resources* resources = nullptr;
};

TEST_F(Content, TheSampleScreenLoadsLaysOutAndTakesATap) {
    sf::Node* stored =
        resources->LoadTemplateFromString(ReadUIFixture("SampleScreen.json"), "SampleScreen.json");
    ASSERT_NE(stored, nullptr);
    // The loaded node is a stored template; the clone is what gets laid out and tapped.
    sf::Node* screen = engine.Clone(*stored);
    auto* slider = screen->Find("Volume")->GetComponent<sf::ui::Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.6f);
    // Compares node addresses inside the clone, so a reference still pointing into the template
    // would fail.
    EXPECT_EQ(slider->fillRect->node(), screen->Find("Volume/Fill"));
    EXPECT_EQ(slider->handleRect->node(), screen->Find("Volume/HandleArea/Handle"));
    auto* stick = screen->Find("JoystickArea")->GetComponent<sf::ui::Joystick>();
    EXPECT_FLOAT_EQ(stick->radius, 120);
    EXPECT_EQ(stick->handle->node(), screen->Find("JoystickArea/Base/Knob"));
    EXPECT_FALSE(stick->background->node()->activeSelf());
    auto* title = screen->Find("Title")->GetComponent<sf::ui::Text>();
    EXPECT_EQ(title->alignment, sf::ui::TextAnchor::MiddleCenter);
    EXPECT_TRUE(title->bold);
    auto* fill = screen->Find("Cooldown")->GetComponent<sf::ui::Image>();
    EXPECT_EQ(fill->imageType, sf::ui::ImageType::Filled);
    EXPECT_EQ(fill->fillMethod, sf::ui::FillMethod::Radial);

    // The play button: 600 x 200 units, 240 above the bottom edge, centred.
    sf::Node* play = screen->Find("Play");
    // Units are halved on this screen: 600 x 200 becomes 300 x 100 pixels, so x is (540 - 300) / 2
    // = 120. The bottom edge sits 120 pixels up, which puts the top at 740.
    const sf::ScreenRect r = play->GetComponent<sf::ui::RectTransform>()->GetScreenRect();
    EXPECT_FLOAT_EQ(r.x, 120);
    EXPECT_FLOAT_EQ(r.y, 960 - 120 - 100);
    int clicks = 0;
    play->GetComponent<sf::ui::Button>()->onClick += [&] { ++clicks; };
    auto& input = *engine.GetSystem<sf::Input>();
    // The button's centre: 120 + 150 across and 740 + 50 down. Press and release are both queued
    // and handled by the single frame below.
    input.Inject(sf::PointerEvent{sf::PointerPhase::Down, 1, {270, 790}});
    input.Inject(sf::PointerEvent{sf::PointerPhase::Up, 1, {270, 790}});
    engine.Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Content, ABadValueNamesTheFileAndField) {
    sf::LogCapture log;
    // An unknown enum name rejects the whole template instead of falling back to a default.
    EXPECT_EQ(resources->LoadTemplateFromString(
                  R"({"components": [{"type": "Canvas", "scaleMode": "Sideways"}]})", "Bad.json"),
              nullptr);
    EXPECT_TRUE(log.Contains("Bad.json: components[0].scaleMode", sf::LogLevel::Error));
}

}  // namespace
}  // namespace sftest
