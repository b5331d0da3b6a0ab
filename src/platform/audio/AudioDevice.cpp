#include "platform/audio/AudioDevice.h"

#include <SDL.h>

namespace sf {

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio driver: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts format and channels.
    device->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->id_ == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device starts paused, so the callback cannot run before the mixer exists.
    device->mixer_ = std::make_unique<VoiceMixer>(have.freq, have.channels);
    if (const char* name = SDL_GetCurrentAudioDriver())
        device->driver_ = name;
    SDL_PauseAudioDevice(device->id_, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    if (id_ != 0) {
        SDL_CloseAudioDevice(id_);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    const int frameBytes = static_cast<int>(sizeof(float)) * device->mixer_->outputChannels();
    device->mixer_->Mix(reinterpret_cast<float*>(stream), bytes / frameBytes);
}

}  // namespace sf
