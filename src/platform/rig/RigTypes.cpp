/*
 * Fills a type registry with the rig's component types, so that content can name them and set
 * their fields. Each entry pairs a text name with a member pointer, which ties the text used in
 * content to the C++ member.
 */
#include "platform/rig/RigTypes.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/rig/CameraBrain.h"
#include "platform/rig/CameraNoise.h"
#include "platform/rig/VirtualCamera.h"

namespace sf {

void RegisterRigTypes(TypeRegistry& registry) {
    using V = VirtualCamera;
    // fieldOfViewOffset has no entry here: it is written while running, not set from content.
    registry.Component<V>("VirtualCamera")
        .Field("priority", &V::priority)
        .Field("follow", &V::follow)
        .Field("lookAt", &V::lookAt)
        .Field("followOffset", &V::followOffset)
        .Field("lookAtOffset", &V::lookAtOffset)
        .Field("fieldOfView", &V::fieldOfView)
        .Field("positionDamping", &V::positionDamping)
        .Field("rotationDamping", &V::rotationDamping)
        .Field("cutIn", &V::cutIn)
        .Field("fixedAim", &V::fixedAim);
    using N = CameraNoise;
    registry.Component<N>("CameraNoise")
        .Field("amplitudeGain", &N::amplitudeGain)
        .Field("frequencyGain", &N::frequencyGain)
        .Field("positionAmplitude", &N::positionAmplitude)
        .Field("rotationAmplitude", &N::rotationAmplitude)
        .Field("frequency", &N::frequency)
        .Field("seed", &N::seed);
    // Registered without fields, so content can add it but sets nothing on it through this table.
    registry.Component<CameraBrain>("CameraBrain");
}

}  // namespace sf
