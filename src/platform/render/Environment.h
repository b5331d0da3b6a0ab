#pragma once
#include "platform/render/Color.h"
#include "platform/render/RenderComponent.h"

namespace sf {

/// Sky and fog of a view.
struct EnvironmentSettings {
    /// Sky gradient: straight up, at the horizon, and below it.
    Color skyTop{0.30f, 0.52f, 0.86f, 1.0f};
    Color skyHorizon{0.80f, 0.88f, 0.96f, 1.0f};
    Color skyBottom{0.62f, 0.68f, 0.74f, 1.0f};
    /// Linear fog by view distance, metres.
    bool fog = true;
    Color fogColor{0.80f, 0.88f, 0.96f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 140.0f;
};

/// Scene-placed sky and fog; the renderer uses the first active one, or its own defaults.
class Environment final : public RenderComponent {
public:
    SF_COMPONENT(Environment)
    RenderKind renderKind() const override { return RenderKind::Environment; }

    EnvironmentSettings settings;
};

}  // namespace sf
