/*
 * Shakes a camera through its fieldOfViewOffset: Begin records the offset, Apply writes offsets
 * relative to that record, and Restore writes it back.
 */
#include "platform/feedback/FieldOfViewShaker.h"

#include "platform/core/Node.h"
#include "platform/rig/VirtualCamera.h"

namespace sf {

VirtualCamera* FieldOfViewShaker::Target() {
    if (!virtualCamera)
        virtualCamera = node()->GetComponent<VirtualCamera>();
    return virtualCamera.get();
}

bool FieldOfViewShaker::Begin() {
    VirtualCamera* camera = Target();
    if (!camera)
        return false;
    shaken = camera;
    startOffset = camera->fieldOfViewOffset;
    return true;
}

void FieldOfViewShaker::Apply(float strength) {
    // Works from the recorded start, so frames don't add up: start 0, amount -6 and strength 0.5
    // give -3.
    if (VirtualCamera* camera = shaken.get())
        camera->fieldOfViewOffset = startOffset + amount * strength;
}

void FieldOfViewShaker::Restore() {
    if (VirtualCamera* camera = shaken.get())
        camera->fieldOfViewOffset = startOffset;
    shaken = nullptr;
}

}  // namespace sf
