#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

/// Chooses which virtual camera is live for each moment of the game. Every mode has a group;
/// the group's camera node is active only while its mode is current.
///
/// The real camera (`output`) is driven each frame, after everything has moved, towards the pose
/// of the current group's VirtualCamera, with that camera's damping: a mode change blends from
/// the old view to the new one. The first drive after `Cut` jumps straight to the pose.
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
    /// The real camera's node.
    sf::Ref<sf::Node> output;

    /// Deactivates every group's camera, then activates those of `mode`; the last of them
    /// becomes current. A mode without a group leaves the current group as it was.
    void SetMode(CameraMode mode);
    CameraMode GetCurrentMode() const { return current.mode; }
    /// The last group of that mode, or an empty one.
    CameraGroup Get(CameraMode mode) const;
    const std::vector<CameraGroup>& GetCameraGroups() const { return cameraGroup; }
    void SetFollowTarget(CameraMode mode, sf::Node* target);
    void SetLookAtTarget(CameraMode mode, sf::Node* target);

    /// The next drive jumps to the live camera's pose instead of blending.
    void Cut() { cut = true; }
    /// Moves the real camera a frame of `deltaTime` towards the live camera's pose.
    void Drive(float deltaTime);
    void LateUpdate() override;

private:
    CameraGroup* Find(CameraMode mode);

    CameraGroup current;
    bool cut = true;
};
