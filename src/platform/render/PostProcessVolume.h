#pragma once
#include "platform/render/PostProcessSettings.h"
#include "platform/render/RenderComponent.h"

namespace sf {

/// A scene-placed post-processing look. While its node is active and it is enabled it joins the
/// renderer's stack with its weight and priority.
class PostProcessVolume final : public RenderComponent {
public:
    SF_COMPONENT(PostProcessVolume)
    RenderKind renderKind() const override { return RenderKind::PostProcessVolume; }

    PostProcessSettings settings;
    /// 0 (no effect) .. 1 (full effect).
    float weight = 1.0f;
    int priority = 0;
};

}  // namespace sf
