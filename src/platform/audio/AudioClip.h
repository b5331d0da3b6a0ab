#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace sf {

/// Decoded sound data: interleaved float samples in [-1, 1], mono or stereo. Shared read-only
/// once loaded, so the audio thread may read it while the game holds it.
struct AudioClip {
    std::string name;        ///< the file name without extension ("sfx_fall")
    int sampleRate = 22050;  ///< sample frames per second
    int channels = 1;        ///< 1 (mono) or 2 (stereo, left first)
    std::vector<float> samples;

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
