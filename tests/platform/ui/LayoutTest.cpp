#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/core/Node.h"
#include "platform/ui/OnScreen.h"

namespace sftest {
namespace {

using Layout = UIWorld;

void ExpectRect(const sf::ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// A layout made for 1080 x 1920: a button in the bottom right corner, a bar stretched along the
// top, a centred dialog and a child anchored inside the dialog.
TEST_F(Layout, AnchorsAndScaleFollowTheScreen) {
    sf::Node* button = Widget("Button", nullptr, {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {240, 240}});
    sf::Node* bar = Widget("Bar", nullptr, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-80, 160}});
    sf::Node* dialog =
        Widget("Dialog", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {800, 600}});
    sf::Node* close = Widget("Close", dialog, {{1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {120, 120}});

    struct Case {
        int width, height;
        float scale;
    };
    // Portrait at half the reference, then landscape: the reference area fits the height
    // (0.375) and the canvas widens to 3413 units; corners stay corners.
    for (const Case c : {Case{540, 960, 0.5f}, Case{1280, 720, 0.375f}}) {
        SCOPED_TRACE(c.width);
        input.SetScreenSize(c.width, c.height);
        const float s = c.scale, w = float(c.width), h = float(c.height);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor({w, h}), s);
        ExpectRect(RectOf(button), w - 40 * s - 240 * s, h - 40 * s - 240 * s, 240 * s, 240 * s);
        ExpectRect(RectOf(bar), 40 * s, 20 * s, w - 80 * s, 160 * s);
        const sf::ScreenRect d = RectOf(dialog);
        ExpectRect(d, w / 2 - 400 * s, h / 2 + 100 * s - 300 * s, 800 * s, 600 * s);
        ExpectRect(RectOf(close), d.x + d.width - 60 * s, d.y - 60 * s, 120 * s, 120 * s);
    }
}

TEST_F(Layout, ScaleModesAndTheReferenceWithoutAScreen) {
    const glm::vec2 landscape(1280, 720);
    canvas->scaleMode = sf::ui::CanvasScaleMode::Shrink;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(landscape), 1280.0f / 1080.0f);
    canvas->scaleMode = sf::ui::CanvasScaleMode::MatchWidthOrHeight;
    canvas->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(landscape), 0.375f);
    canvas->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas->ScaleFactor({2160, 960}), 1.0f, 1e-6f);  // twice as wide, half as high

    // No screen known: the canvas stands at its reference resolution, one pixel per unit.
    input.SetScreenSize(0, 0);
    sf::Node* full = Widget("Full", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    ExpectRect(RectOf(full), 0, 0, 1080, 1920);
}

TEST_F(Layout, NodeScaleWorksAboutThePivotAndSetPositionMovesThePivot) {
    sf::Node* panel = Widget("Panel", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}});
    sf::Node* child = Widget("Child", panel, {{0, 0}, {0, 0}, {0, 0}, {100, 0}, {100, 100}});
    panel->SetLocalScale({2, 2, 1});
    // 0.5 px per unit, doubled inside the panel.
    ExpectRect(RectOf(panel), 50, 50, 400, 200);
    ExpectRect(RectOf(child), 150, 50, 100, 100);

    auto* rt = child->GetComponent<sf::ui::RectTransform>();
    rt->SetPosition({300, 250});
    EXPECT_NEAR(rt->position().x, 300, 1e-3f);
    EXPECT_NEAR(rt->position().y, 250, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.x, 250, 1e-3f);  // 150 px / 1 px per unit further
    EXPECT_NEAR(rt->anchoredPosition.y, 200, 1e-3f);
}

// What an input script's waits ask: a widget is on the screen when it is active and any part of
// it is inside the screen; a panel parked out of view is not, nor one of no size.
TEST_F(Layout, OnScreenMeansActiveAndOverlappingTheScreen) {
    sf::Node* panel = Widget("Panel", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4000}, {0, 0}});
    Widget("Flat", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    sf::Node* edge = Widget("Edge", nullptr, {{1, 1}, {1, 1}, {0, 0}, {-2, -2}, {100, 100}});
    engine.CreateNode("Sun");  // outside any canvas
    EXPECT_FALSE(sf::ui::IsOnScreen(engine, "Panel"));
    panel->GetComponent<sf::ui::RectTransform>()->anchoredPosition = {0, 0};
    EXPECT_TRUE(sf::ui::IsOnScreen(engine, "Panel"));
    canvasNode->SetActive(false);
    EXPECT_FALSE(sf::ui::IsOnScreen(engine, "Panel"));
    canvasNode->SetActive(true);
    EXPECT_FALSE(sf::ui::IsOnScreen(engine, "Flat"));
    EXPECT_TRUE(sf::ui::IsOnScreen(engine, "Edge"));  // one pixel of it is in
    edge->GetComponent<sf::ui::RectTransform>()->anchoredPosition = {0, 0};
    EXPECT_FALSE(sf::ui::IsOnScreen(engine, "Edge"));
    EXPECT_TRUE(sf::ui::IsOnScreen(engine, "Sun"));
    EXPECT_FALSE(sf::ui::IsOnScreen(engine, "Nobody"));
    // Of two of one name, the one in view counts.
    panel->GetComponent<sf::ui::RectTransform>()->anchoredPosition = {0, 4000};
    Widget("Panel", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    EXPECT_TRUE(sf::ui::IsOnScreen(engine, "Panel"));
}

}  // namespace
}  // namespace sftest
