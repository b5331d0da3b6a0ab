#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/VoiceMixer.h"

namespace sf {

/// The SDL output device: float stereo, fed by a VoiceMixer from SDL's audio thread.
class AudioDevice {
public:
    /// Opens the default output device; null with `error` set when there is none (no driver,
    /// no sound card, SDL_AUDIODRIVER=dummy still opens one that discards the sound).
    static std::unique_ptr<AudioDevice> Open(std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    VoiceMixer& mixer() { return *mixer_; }
    int sampleRate() const { return mixer_->outputRate(); }
    /// Name of the SDL audio driver in use.
    const std::string& driver() const { return driver_; }

private:
    AudioDevice() = default;
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t id_ = 0;
    std::unique_ptr<VoiceMixer> mixer_;
    std::string driver_;
};

}  // namespace sf
