#include "platform/ui/canvas/WidgetOverlay.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/canvas/CanvasPainter.h"

namespace sf::ui {

ListenerId DrawWidgets(Renderer& renderer, Engine& engine) {
    auto painter = std::make_shared<CanvasPainter>(Resources::Of(engine).dataFolder());
    UISystem& ui = UISystem::Of(engine);
    return renderer.onDrawOverlay.AddListener([painter, &ui](Canvas2D& canvas) {
        painter->SetCanvas(&canvas);
        // The canvas is the window's size in pointer units, which is what widgets lay out on.
        ui.Draw(*painter, canvas.size());
        painter->SetCanvas(nullptr);
    });
}

}  // namespace sf::ui
