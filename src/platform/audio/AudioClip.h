#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sf {

/// Decoded sound data: interleaved 16-bit samples, mono or stereo. Shared read-only once
/// loaded, so the audio thread may read it while the game holds it.
struct AudioClip {
    /// A stored sample times this is its level in [-1, 1).
    static constexpr float kSampleScale = 1.0f / 32768.0f;

    std::string name;        ///< the file name without extension ("sfx_fall")
    int sampleRate = 22050;  ///< sample frames per second
    int channels = 1;        ///< 1 (mono) or 2 (stereo, left first)
    std::vector<int16_t> samples;

    /// Sample i as a level.
    float Level(size_t i) const { return samples[i] * kSampleScale; }
    /// The nearest stored sample to a level; levels outside [-1, 1] are clipped and anything
    /// that is not a number is silence.
    static int16_t Quantize(float level) {
        if (!std::isfinite(level))
            return 0;
        const long v = std::lround(static_cast<double>(level) * 32768.0);
        return static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
    }

    /// Sample frames (one sample per channel).
    size_t frameCount() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    /// Seconds at pitch 1.
    double length() const {
        return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0;
    }
};

}  // namespace sf
