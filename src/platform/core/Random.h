#pragma once
#include <cstdint>

namespace sf {

/// A small, fast, seedable generator (xoshiro128**). The same seed gives the same sequence on
/// every machine, which keeps headless runs and tests deterministic.
class Random {
public:
    explicit Random(uint64_t seed = 0x5EEDu) { Seed(seed); }

    void Seed(uint64_t seed);
    uint32_t NextU32();
    /// Uniform in [0, 1].
    float Value();
    /// Uniform float in the closed range [min, max] (order of the bounds does not matter).
    float Range(float min, float max);
    /// Uniform int in the half-open range [min, max); returns min when max <= min.
    int Range(int min, int max);

private:
    uint32_t s_[4];
};

}  // namespace sf
