#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/rig/CameraPose.h"
#include "platform/rig/VirtualCamera.h"

namespace sf {

/// Drives the real camera (this node, and the Camera on it if there is one) from the rig's live
/// virtual camera once per frame, after everything has moved. The way there is damped with the
/// live camera's time constants, so a change of live camera blends from the old view to the
/// new one; a camera that cuts in, and the first drive, jump straight to the pose. The live
/// camera's noise (when the engine presents what it does) and field-of-view offset are laid on
/// top of the damped pose.
class CameraBrain : public Component {
public:
    SF_COMPONENT(CameraBrain)

    /// The next drive jumps to the live camera's pose instead of blending.
    void Cut() { cut = true; }
    /// The virtual camera driven last, or null.
    VirtualCamera* LiveCamera() const { return live.get(); }
    /// The pose before noise, where the blend stands.
    const CameraPose& blendedPose() const { return blended; }
    /// Where the blend looks along the ground, degrees about +y (0 along +z, 90 along +x): what
    /// camera-relative controls turn by, so the noise of a shake never steers.
    float restHeading() const;

    void LateUpdate() override;
    /// Moves the real camera a frame of `deltaTime` towards the live camera.
    void Drive(float deltaTime);

private:
    Ref<VirtualCamera> live;
    CameraPose blended;
    bool cut = true;
};

}  // namespace sf
