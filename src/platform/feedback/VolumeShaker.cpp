/*
 * Shakes a volume's settings in place: Begin copies them, and Apply and Restore let the kind's
 * Shake compute its values from that copy.
 */
#include "platform/feedback/VolumeShaker.h"

#include <glm/common.hpp>

#include "platform/core/Node.h"
#include "platform/render/PostProcessVolume.h"

namespace sf {

bool VolumeShaker::Begin() {
    if (!volume)
        volume = node()->GetComponent<PostProcessVolume>();
    PostProcessVolume* target = volume.get();
    if (!target)
        return false;
    shaken = target;
    start = target->settings;
    return true;
}

void VolumeShaker::Apply(float strength) {
    if (PostProcessVolume* target = shaken.get())
        Shake(target->settings, start, strength);
}

void VolumeShaker::Restore() {
    // Strength 0 writes back only this kind's values; assigning the whole copy would undo other
    // shakes on the volume.
    if (PostProcessVolume* target = shaken.get())
        Shake(target->settings, start, 0.0f);
    shaken = nullptr;
}

void ColorAdjustmentShaker::Shake(PostProcessSettings& look, const PostProcessSettings& from,
                                  float strength) const {
    look.exposure = from.exposure + exposure * strength;
    look.contrast = from.contrast + contrast * strength;
    look.saturation = from.saturation + saturation * strength;
    look.hueShift = from.hueShift + hueShift * strength;
    // Strength 0 multiplies by white, leaving the tint unchanged; a tint channel of 0.85 gives
    // 0.925 at strength 0.5.
    look.tint = from.tint * glm::mix(glm::vec3(1.0f), tint, strength);
}

}  // namespace sf
