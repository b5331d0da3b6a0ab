/*
 * Sets up a small UI scene for tests, feeds it pointer events and records what it paints. Tests
 * place widgets on a ready-made canvas, inject events through the input system and step a frame so
 * that they are dispatched. They then check widget state, screen rectangles or the painter calls
 * copied during a draw. Widgets are placed in canvas units, while pointers and measured rectangles
 * are in screen pixels.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPainter.h"
#include "platform/ui/UISystem.h"

namespace sftest {

/// A file of tests/platform/ui/fixtures, read whole.
inline std::string ReadUIFixture(const std::string& name) {
    // Fixtures are looked up beside the data directory: with /x/data the path becomes
    // /x/tests/platform/ui/fixtures/ plus the name.
    const std::filesystem::path file = std::filesystem::path(STILLFIRE_DATA_DIR).parent_path() /
                                       "tests" / "platform" / "ui" / "fixtures" / name;
    // A file that cannot be opened gives an empty string; no test failure is raised here.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// One painter call, copied.
struct PaintCall {
    enum class Kind { Fill, Polygon, Text } kind = Kind::Fill;
    sf::ScreenRect rect;
    // Stays empty except for Polygon calls; likewise text and style are filled in for Text calls
    // only, and sprite for the other two kinds.
    std::vector<glm::vec2> polygon;
    sf::ui::Color color{0.0f};
    std::string sprite;
    std::string text;
    sf::ui::UITextStyle style;
};

/// Records what widgets draw.
class RecordingPainter final : public sf::ui::UIPainter {
public:
    void Fill(const sf::ScreenRect& rect, const sf::ui::UIPaint& paint) override {
        Add(PaintCall::Kind::Fill, rect, paint.color).sprite = std::string(paint.sprite);
    }
    void FillPolygon(const sf::ScreenRect& rect, std::span<const glm::vec2> polygon,
                     const sf::ui::UIPaint& paint) override {
        PaintCall& c = Add(PaintCall::Kind::Polygon, rect, paint.color);
        c.polygon.assign(polygon.begin(), polygon.end());
        c.sprite = std::string(paint.sprite);
    }
    void DrawText(std::string_view text, const sf::ScreenRect& box,
                  const sf::ui::UITextStyle& style) override {
        PaintCall& c = Add(PaintCall::Kind::Text, box, style.color);
        c.text = std::string(text);
        c.style = style;
    }
    std::vector<PaintCall> calls;

private:
    // The reference points into calls and holds only until the next call is added, so callers
    // finish filling it at once.
    PaintCall& Add(PaintCall::Kind kind, const sf::ScreenRect& rect, const sf::ui::Color& color) {
        PaintCall& c = calls.emplace_back();
        c.kind = kind;
        c.rect = rect;
        c.color = color;
        return c;
    }
};

/// Where a widget sits in its parent, in canvas units.
struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    // Added to the span between the anchors: a width of -80 with anchors 0 to 1 on a 1080-unit
    // canvas gives 1000 units.
    glm::vec2 size{100.0f};
};

/// A deterministic engine (1/60 s frames unless told otherwise) with the input system, a portrait
/// canvas (the default 1080 x 1920 reference) on a 540 x 960 screen, and a pointer dispatcher.
class UIWorld : public ::testing::Test {
protected:
public:
    // Static because it serves as the constructor's default argument, before any object exists.
    static sf::EngineSettings Settings(float frame = 1.0f / 60.0f) {
        sf::EngineSettings s;
        s.deterministic = true;
        s.deterministicDeltaTime = frame;
        return s;
    }

protected:
    explicit UIWorld(sf::EngineSettings settings = Settings()) : engine(settings) {
        // Half the reference in both directions, so one canvas unit is 0.5 pixels: a 300-unit
        // button covers 150.
        input.SetScreenSize(540, 960);
        canvasNode = engine.CreateNode("Canvas");
        canvas = canvasNode->AddComponent<sf::ui::Canvas>();
        events = engine.CreateNode("EventSystem")->AddComponent<sf::ui::EventSystem>();
    }

    sf::Node* Widget(const std::string& name, sf::Node* parent, const Place& p) {
        // A null parent puts the widget directly under the canvas.
        sf::Node* n = engine.CreateNode(name, parent ? parent : canvasNode);
        auto* rt = n->AddComponent<sf::ui::RectTransform>();
        rt->anchorMin = p.anchorMin;
        rt->anchorMax = p.anchorMax;
        rt->pivot = p.pivot;
        rt->anchoredPosition = p.position;
        rt->sizeDelta = p.size;
        return n;
    }
    /// A widget with an image, so that it catches pointers.
    sf::Node* Panel(const std::string& name, sf::Node* parent, const Place& p,
                    sf::ui::Color color = sf::ui::Color(1.0f)) {
        sf::Node* n = Widget(name, parent, p);
        n->AddComponent<sf::ui::Image>()->color = color;
        return n;
    }
    static sf::ScreenRect RectOf(const sf::Node* n) {
        // The node must have a RectTransform.
        return n->GetComponent<sf::ui::RectTransform>()->GetScreenRect();
    }

    // Pointer events go through the input system and are dispatched in the next frame.
    void Down(float x, float y, int id = 0) { Send(sf::PointerPhase::Down, x, y, id); }
    void Move(float x, float y, int id = 0) { Send(sf::PointerPhase::Move, x, y, id); }
    void Up(float x, float y, int id = 0) { Send(sf::PointerPhase::Up, x, y, id); }
    void Send(sf::PointerPhase phase, float x, float y, int id) {
        input.Inject(sf::PointerEvent{phase, id, {x, y}});
    }
    void Tap(float x, float y, int id = 0) {
        // Press and release arrive in the same frame, along with anything injected earlier and
        // still waiting.
        Down(x, y, id);
        Up(x, y, id);
        Frame();
    }
    void Frame() { engine.Frame(); }

    std::vector<PaintCall> Draw() {
        // A fresh painter each time, so results never pile up. No frame is stepped: a changed
        // group alpha shows at once, but a button's disabled tint needs Frame() first.
        RecordingPainter painter;
        sf::ui::UISystem::Of(engine).Draw(painter);
        return painter.calls;
    }

    // Must stay declared before input, whose initializer adds a system to it.
    sf::Engine engine;
    sf::Input& input = engine.AddSystem<sf::Input>();
    sf::Node* canvasNode = nullptr;
    sf::ui::Canvas* canvas = nullptr;
    sf::ui::EventSystem* events = nullptr;
};

}  // namespace sftest
