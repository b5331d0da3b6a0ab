#pragma once
#include <filesystem>

#include "platform/audio/WavFile.h"

namespace sf {

/// Reads a WAV file once per process: clips are immutable, so every engine (one per simulation
/// thread, one per test) shares the decoded data. A file that changed on disk (size or time)
/// is read again. Failures are not kept. Safe from any thread.
WavReadResult ReadWavFileShared(const std::filesystem::path& file);

}  // namespace sf
