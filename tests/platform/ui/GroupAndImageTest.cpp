#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ImageFill.h"
#include "platform/ui/Text.h"

namespace sftest {
namespace {

using Widgets = UIWorld;
using Kind = PaintCall::Kind;

TEST_F(Widgets, ACanvasGroupsAlphaAndInteractableReachTheChildren) {
    sf::Node* panel =
        Panel("Panel", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {1, 1, 1, 0.8f});
    auto* group = panel->AddComponent<sf::ui::CanvasGroup>();
    sf::Node* row = Widget("Row", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* inner = row->AddComponent<sf::ui::CanvasGroup>();
    sf::Node* node =
        Panel("Button", row, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}});
    auto* button = node->AddComponent<sf::ui::Button>();
    int clicks = 0;
    button->onClick += [&] { ++clicks; };

    group->alpha = 0.5f;
    inner->alpha = 0.5f;
    group->SetInteractable(false);
    Frame();  // the looks are applied after the updates
    const std::vector<PaintCall> calls = Draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FLOAT_EQ(calls[0].color.a, 0.8f * 0.5f);
    // The button's own flag is set, yet the group above turns it off, and it looks disabled.
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->currentSelectionState(), sf::ui::Selectable::SelectionState::Disabled);
    EXPECT_FLOAT_EQ(calls[1].color.a, 0.25f * button->colors.disabledColor.a);
    Tap(270, 480);
    EXPECT_EQ(clicks, 0);

    // A group that ignores its parents starts afresh.
    inner->SetIgnoreParentGroups(true);
    Frame();
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_FLOAT_EQ(Draw()[1].color.a, 0.5f);
    Tap(270, 480);
    EXPECT_EQ(clicks, 1);
    // Alpha 0 draws nothing below, but still catches pointers.
    inner->alpha = 0;
    EXPECT_EQ(Draw().size(), 1u);
    Tap(270, 480);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Widgets, PressedAndDisabledLooksTintTheTargetGraphic) {
    sf::Node* node =
        Panel("Button", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}},
              {0.2f, 0.4f, 1.0f, 1.0f});
    auto* button = node->AddComponent<sf::ui::Button>();
    button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    Down(270, 480, 1);
    Frame();
    EXPECT_EQ(button->currentSelectionState(), sf::ui::Selectable::SelectionState::Pressed);
    EXPECT_FLOAT_EQ(Draw()[0].color.b, 0.5f);
    Up(270, 480, 1);
    Frame();
    EXPECT_FLOAT_EQ(Draw()[0].color.b, 1.0f);  // selected looks like normal on a phone
    button->SetInteractable(false);
    Frame();
    EXPECT_FLOAT_EQ(Draw()[0].color.a, button->colors.disabledColor.a);
}

TEST_F(Widgets, RadialFillSweepsFromTheOriginEdge) {
    const sf::ScreenRect r{0, 0, 200, 100};
    struct Case {
        int origin;
        float amount;
        bool clockwise;
        std::vector<glm::vec2> points;  // after the centre (100, 50)
    };
    const Case cases[] = {
        // A quarter from the bottom, clockwise on screen: bottom middle to left middle.
        {0, 0.25f, true, {{100, 100}, {0, 100}, {0, 50}}},
        {0, 0.25f, false, {{100, 100}, {200, 100}, {200, 50}}},
        // An eighth from the top reaches the top right corner exactly.
        {2, 0.125f, true, {{100, 0}, {200, 0}}},
        // Three quarters from the left pass three corners.
        {3, 0.75f, true, {{0, 50}, {0, 0}, {200, 0}, {200, 100}, {100, 100}}},
        // A full turn from the right closes on itself.
        {1, 1.0f, true, {{200, 50}, {200, 100}, {0, 100}, {0, 0}, {200, 0}, {200, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin << " " << c.amount << " " << c.clockwise);
        const sf::ui::RadialFill fill =
            sf::ui::RadialFillPolygon(r, c.origin, c.amount, c.clockwise);
        ASSERT_EQ(fill.count, int(c.points.size()) + 1);
        EXPECT_EQ(fill.points[0], glm::vec2(100, 50));
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(fill.points[i + 1].x, c.points[i].x, 1e-3f) << i;
            EXPECT_NEAR(fill.points[i + 1].y, c.points[i].y, 1e-3f) << i;
        }
    }
    EXPECT_EQ(sf::ui::RadialFillPolygon(r, 0, 0.0f, true).count, 0);

    // An image draws the cut polygon over its whole rectangle, and nothing when empty.
    sf::Node* node = Panel("Cooldown", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 200}});
    auto* image = node->GetComponent<sf::ui::Image>();
    image->imageType = sf::ui::ImageType::Filled;
    image->fillMethod = sf::ui::FillMethod::Radial;
    image->SetFillAmount(0.25f);
    std::vector<PaintCall> calls = Draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, Kind::Polygon);
    EXPECT_EQ(calls[0].rect.width, 200.0f);
    EXPECT_EQ(calls[0].polygon.size(), 4u);
    image->SetFillAmount(-3);  // clamped
    EXPECT_TRUE(Draw().empty());
    image->SetFillAmount(7);
    EXPECT_EQ(Draw()[0].kind, Kind::Fill);
}

TEST_F(Widgets, LinearFillsAndTextStyle) {
    const sf::ScreenRect r{10, 20, 100, 50};
    using M = sf::ui::FillMethod;
    const sf::ScreenRect left = sf::ui::LinearFillRect(r, M::Horizontal, 0, 0.3f);
    const sf::ScreenRect right = sf::ui::LinearFillRect(r, M::Horizontal, 1, 0.3f);
    const sf::ScreenRect bottom = sf::ui::LinearFillRect(r, M::Vertical, 0, 0.4f);
    EXPECT_FLOAT_EQ(left.x, 10);
    EXPECT_FLOAT_EQ(left.width, 30);
    EXPECT_FLOAT_EQ(right.x, 80);
    EXPECT_FLOAT_EQ(bottom.y, 50);
    EXPECT_FLOAT_EQ(bottom.height, 20);

    sf::Node* node =
        Widget("Clock", nullptr, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {600, 120}});
    auto* text = node->AddComponent<sf::ui::Text>();
    text->text = "01:29";
    text->fontSize = 96;
    text->outline = 6;
    text->alignment = sf::ui::TextAnchor::MiddleCenter;
    const std::vector<PaintCall> calls = Draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "01:29");
    EXPECT_FLOAT_EQ(calls[0].style.size, 48);  // canvas units to pixels
    EXPECT_FLOAT_EQ(calls[0].style.outline, 3);
    EXPECT_EQ(calls[0].style.align, sf::ui::HorizontalAlign::Center);
    EXPECT_EQ(calls[0].style.valign, sf::ui::VerticalAlign::Middle);
    EXPECT_FLOAT_EQ(calls[0].rect.x, 270 - 150);
}

}  // namespace
}  // namespace sftest
