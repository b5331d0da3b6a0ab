#pragma once
#include <cstdint>

namespace sf {

/// Settings of one engine world. Defaults match the game's frame rules.
struct EngineSettings {
    /// Length of a fixed (physics) step, seconds.
    float fixedDeltaTime = 0.02f;
    /// Longest real frame time taken into account, seconds (before the time scale).
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Step a fixed frame time instead of measuring real time (tests, headless runs).
    bool deterministic = false;
    /// Frame time of a deterministic run, seconds.
    float deterministicDeltaTime = 1.0f / 60.0f;
    /// Seed of the shared random generator.
    uint64_t seed = 0x5EED;
    /// No drawing (systems' Draw hooks are skipped).
    bool headless = true;
    /// Work that only the picture needs is done: particles move, cameras wobble with their
    /// noise. A run that shows nothing (a headless match) turns it off; nothing the match's
    /// state depends on may hang on it.
    bool presentation = true;
};

}  // namespace sf
