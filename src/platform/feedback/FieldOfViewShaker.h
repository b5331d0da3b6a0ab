#pragma once
#include "platform/core/Object.h"
#include "platform/feedback/ShakeFeedback.h"

namespace sf {

class VirtualCamera;

/// Briefly widens or narrows a virtual camera's field of view (a zoom punch).
class FieldOfViewShaker : public ShakeFeedback {
public:
    SF_COMPONENT(FieldOfViewShaker)

    /// The camera shaken; the one on this node when unset.
    Ref<VirtualCamera> virtualCamera;
    /// Degrees added at full strength; negative narrows the view (zooms in).
    float amount = -6.0f;

protected:
    bool Begin() override;
    void Apply(float strength) override;
    void Restore() override;

private:
    VirtualCamera* Target();

    Ref<VirtualCamera> shaken;
    float startOffset = 0.0f;
};

}  // namespace sf
