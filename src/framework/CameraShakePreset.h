#pragma once
#include <cstdint>

namespace Brindle {

/// One named camera shake, a data asset under "Camera/ShakePresets/".
struct CameraShakePreset {
    enum class Type : int32_t { Default = 0 };

    Type type = Type::Default;
    float duration = 0.5f;   ///< seconds, half rising and half falling
    float amplitude = 1.0f;  ///< target amplitude gain of the noise channel
    float frequency = 1.0f;  ///< target frequency gain of the noise channel
};

}  // namespace Brindle
