#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sf {
class FieldOfViewShaker;
class Node;
class VirtualCamera;
}  // namespace sf
namespace Brindle {
class CameraShaker;
struct CameraShakePreset;
}  // namespace Brindle

/// Chooses which virtual camera is live for each moment of the game. Every mode has a group of
/// virtual camera, shaker and zoom shaker; a group's camera node is active only while its mode
/// is current, and the rig's camera brain shows the active one.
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
        sf::Ref<sf::VirtualCamera> virtualCamera;
        sf::Ref<Brindle::CameraShaker> cameraShaker;
        /// Briefly shakes the camera's field of view when started.
        sf::Ref<sf::FieldOfViewShaker> zoomShaker;
    };

    std::vector<CameraGroup> cameraGroup;

    /// Reads the shake presets the groups' shakers share, so that a group first woken in play
    /// (the match camera's, as the race begins) finds them without reading files.
    void Awake() override;

    /// Deactivates every group's camera and resets every shaker, then activates the cameras of
    /// `mode`; the last of those groups becomes current. A mode without a group leaves the
    /// current group as it was (with every camera off). Setting the current mode again restarts
    /// it and stops its shake.
    void SetMode(CameraMode mode);
    CameraMode GetCurrentMode() const { return current.mode; }
    /// The last group of that mode, or an empty one (mode Lobby, no references).
    CameraGroup Get(CameraMode mode) const;
    const std::vector<CameraGroup>& GetCameraGroups() const { return cameraGroup; }
    void SetFollowTarget(CameraMode mode, sf::Node* target);
    void SetLookAtTarget(CameraMode mode, sf::Node* target);

    /// Shakes the current group's camera.
    void Shake(float duration, float amplitude, float frequency);
    void Shake(const Brindle::CameraShakePreset* preset);
    /// Starts the current group's zoom shaker.
    void ZoomShake();

private:
    /// Calls `callback` once per group, in array order, with a copy of the group.
    void Iteration(const std::function<void(CameraGroup)>& callback) const;

    CameraGroup current;
};
