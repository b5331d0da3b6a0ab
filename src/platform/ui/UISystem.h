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
class Selectable;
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

    /// Lays out and draws every canvas on a screen of that size, showing first the looks of
    /// buttons and sliders that changed.
    void Draw(UIPainter& painter, glm::vec2 screenSize) const;
    void Draw(UIPainter& painter) const { Draw(painter, screenSize()); }

    // The looks of buttons and sliders, shown again only when they may have changed.
    /// `selectable` asks to show its look again before the next drawing.
    void LookChanged(Selectable* selectable);
    /// Shows the looks asked for, of the widgets that are active and enabled (the others stay
    /// asked for). Drawing does it first.
    void ApplyChangedLooks() const;
    /// Looks waiting to be shown (tests).
    size_t changedLookCount() const { return changedLooks_.size(); }
    /// A widget that may ask joined, or left (whether it had joined, and whether it had asked):
    /// the list keeps room for all of them, so asking never allocates in play.
    void SelectableAwake();
    void SelectableGone(Selectable* selectable, bool joined, bool asked);

private:
    using EngineSystem::Draw;  // the frame's draw step, unused: the renderer draws the widgets
    void Sort() const;

    Engine& engine_;
    mutable std::vector<Canvas*> canvases_;
    mutable std::vector<Selectable*> changedLooks_;
    size_t selectables_ = 0;
    glm::vec2 fallbackScreen_{0.0f};
};

}  // namespace sf::ui
