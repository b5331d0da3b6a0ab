#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

namespace sf {

/// A WAV file read into a clip, or the reason it could not be.
struct WavReadResult {
    std::shared_ptr<const AudioClip> clip;
    /// "<file>: <what is wrong>" when `clip` is null.
    std::string error;

    bool ok() const { return clip != nullptr; }
};

/// Decodes RIFF/WAVE bytes: PCM with 8, 16, 24 or 32 bits per sample, or 32-bit float, with
/// one or two channels. Clips keep 16-bit samples: 16-bit files exactly, 8-bit ones widened,
/// and deeper or float ones rounded to the nearest 16-bit step. `label` names the file in errors;
/// the clip is called `name`. Touches no engine state and logs nothing, so it may run on any
/// thread.
WavReadResult DecodeWav(std::span<const uint8_t> bytes, const std::string& label, std::string name);
/// Reads and decodes a file; the clip is named after the file's stem.
WavReadResult ReadWavFile(const std::filesystem::path& file);

/// Encodes the clip as 16-bit PCM WAV bytes (for tools and tests).
std::vector<uint8_t> EncodeWav16(const AudioClip& clip);

}  // namespace sf
