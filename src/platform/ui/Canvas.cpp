/*
 * Turns a screen size into the scale and frame that widgets are laid out with, and keeps the
 * canvas registered with the engine's UISystem while it is enabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/UISystem.h"

namespace sf::ui {

float Canvas::ScaleFactor(glm::vec2 screen) const {
    // The negated comparisons also turn away NaN, and keep zero out of the divisions and
    // logarithms below.
    if (!(screen.x > 0 && screen.y > 0) || !(referenceResolution.x > 0) ||
        !(referenceResolution.y > 0))
        return 1.0f;
    const float byWidth = screen.x / referenceResolution.x;
    const float byHeight = screen.y / referenceResolution.y;
    // A 1080x2400 screen against a 1080x1920 reference gives ratios 1 and 1.25: Expand picks 1,
    // Shrink 1.25.
    switch (scaleMode) {
        case CanvasScaleMode::Expand:
            return std::min(byWidth, byHeight);
        case CanvasScaleMode::Shrink:
            return std::max(byWidth, byHeight);
        case CanvasScaleMode::MatchWidthOrHeight: {
            // Even in the logarithm, so halving one side and doubling the other meet at 1.
            const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            return std::exp2(std::log2(byWidth) * (1.0f - t) + std::log2(byHeight) * t);
        }
    }
    return 1.0f;
}

LayoutFrame Canvas::RootFrame(glm::vec2 screen) const {
    const float scale = ScaleFactor(screen);
    // For an empty screen the scale is 1, so the size is exactly the reference resolution.
    const glm::vec2 size = screen.x > 0 && screen.y > 0 ? screen : referenceResolution * scale;
    return {{0, 0, size.x, size.y}, glm::vec2(scale)};
}

bool Canvas::IsRootCanvas() const {
    for (const Node* n = node()->parent(); n; n = n->parent())
        if (n->GetComponent<Canvas>())
            return false;
    return true;
}

void Canvas::OnEnable() {
    UISystem::Of(engine()).Add(this);
}

void Canvas::OnDisable() {
    if (UISystem* ui = UISystem::Find(engine()))
        ui->Remove(this);
}

}  // namespace sf::ui
