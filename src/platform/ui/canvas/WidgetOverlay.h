#pragma once
#include "platform/core/Event.h"

namespace sf {
class Engine;
class Renderer;
}  // namespace sf

namespace sf::ui {

/// Draws the engine's widget canvases on the renderer's 2D canvas, over the 3D view, every
/// frame the renderer renders. Pictures are read from the engine's data folder. Returns the
/// listener of the renderer's overlay event (remove it to stop).
ListenerId DrawWidgets(Renderer& renderer, Engine& engine);

}  // namespace sf::ui
