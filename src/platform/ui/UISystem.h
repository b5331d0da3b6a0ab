#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/EngineSystem.h"

namespace sf {
class Engine;
class Node;
}  // namespace sf

namespace sf::ui {

class Canvas;
class Graphic;
class UIPainter;

/// The widget layer of one engine: the enabled canvases, the screen they are laid out on, the
/// pointer hit test and drawing. Added on first use by Of().
class UISystem final : public EngineSystem {
public:
    explicit UISystem(Engine& engine);

    /// The engine's widget layer; adds it the first time.
    static UISystem& Of(Engine& engine);
    /// The engine's widget layer, or null when nothing has used one.
    static UISystem* Find(const Engine& engine);

    /// The screen in pointer units: the input system's when it knows one, else the size given
    /// to SetScreenSize; 0, 0 when neither (canvases then stand at their reference resolution).
    glm::vec2 screenSize() const;
    /// The screen size used when the engine has no input system that knows one (headless runs).
    void SetScreenSize(glm::vec2 size) { fallbackScreen_ = size; }

    /// Root canvases in drawing order: by sort order, then by the order they were enabled.
    const std::vector<Canvas*>& canvases() const;
    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);

    /// The topmost graphic under a screen point that takes pointers (raycast target, enabled,
    /// on an active node, not under a canvas group that lets pointers through), or null.
    Graphic* Raycast(glm::vec2 screenPoint) const;

    /// Lays out and draws every canvas on a screen of that size.
    void Draw(UIPainter& painter, glm::vec2 screenSize) const;
    void Draw(UIPainter& painter) const { Draw(painter, screenSize()); }

private:
    using EngineSystem::Draw;  // the frame's draw step, unused: the renderer draws the widgets
    void Sort() const;

    Engine& engine_;
    mutable std::vector<Canvas*> canvases_;
    glm::vec2 fallbackScreen_{0.0f};
};

}  // namespace sf::ui
