/*
 * Keeps the virtual cameras that have joined and picks the live one afresh on each call, by
 * highest priority and then by latest joining.
 */
#include "platform/rig/CameraRig.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/rig/VirtualCamera.h"

namespace sf {

CameraRig& CameraRig::Of(Engine& engine) {
    if (CameraRig* rig = engine.GetSystem<CameraRig>())
        return *rig;
    return engine.AddSystem<CameraRig>();
}

void CameraRig::Add(VirtualCamera& camera) {
    // Adding a camera again gives it the newest join number, so it wins ties and is never listed
    // twice.
    Remove(camera);
    cameras_.push_back({&camera, nextJoin_++});
}

void CameraRig::Remove(VirtualCamera& camera) {
    std::erase_if(cameras_, [&](const Entry& e) { return e.camera == &camera; });
}

VirtualCamera* CameraRig::LiveCamera() const {
    const Entry* best = nullptr;
    // Priorities 5, 10, 10 in joining order pick the third.
    for (const Entry& e : cameras_)
        if (!best || e.camera->priority > best->camera->priority ||
            (e.camera->priority == best->camera->priority && e.joined > best->joined))
            best = &e;
    return best ? best->camera : nullptr;
}

}  // namespace sf
