#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

/// Chooses which virtual camera is live for each moment of the game. Every mode has a group;
/// the group's camera node is active only while its mode is current.
///
/// Until the camera rig exists a group's follow and look-at targets are kept in the group.
class CameraController : public sf::Component {
public:
    SF_COMPONENT(CameraController)

    enum class CameraMode : int32_t {
        Lobby = 0,
        GameReady = 1,
        GamePlayer = 2,
        GameOver = 3,
        GameClear = 4,
    };

    struct CameraGroup {
        CameraMode mode = CameraMode::Lobby;
        sf::Ref<sf::Node> virtualCamera;
        sf::Ref<sf::Node> followTarget;
        sf::Ref<sf::Node> lookAtTarget;
    };

    std::vector<CameraGroup> cameraGroup;

    /// Deactivates every group's camera, then activates those of `mode`; the last of them
    /// becomes current. A mode without a group leaves the current group as it was.
    void SetMode(CameraMode mode);
    CameraMode GetCurrentMode() const { return current.mode; }
    /// The last group of that mode, or an empty one.
    CameraGroup Get(CameraMode mode) const;
    const std::vector<CameraGroup>& GetCameraGroups() const { return cameraGroup; }
    void SetFollowTarget(CameraMode mode, sf::Node* target);
    void SetLookAtTarget(CameraMode mode, sf::Node* target);

private:
    CameraGroup* Find(CameraMode mode);

    CameraGroup current;
};
