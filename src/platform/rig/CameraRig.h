#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace sf {

class Engine;
class VirtualCamera;

/// The virtual cameras in play in one engine (enabled, on active nodes) and the choice of the
/// live one.
class CameraRig final : public EngineSystem {
public:
    /// The engine's rig, added on first use.
    static CameraRig& Of(Engine& engine);

    /// The highest priority in play; of equal priorities the one that joined last. Null when
    /// no virtual camera is in play.
    VirtualCamera* LiveCamera() const;
    size_t cameraCount() const { return cameras_.size(); }

private:
    friend class VirtualCamera;
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);

    struct Entry {
        VirtualCamera* camera;
        uint64_t joined;
    };
    std::vector<Entry> cameras_;
    uint64_t nextJoin_ = 1;
};

}  // namespace sf
