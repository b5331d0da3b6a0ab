#include "app/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

AudioManager::AudioManager(int audioSourcePreloadCount)
    : audioSourcePreloadCount(audioSourcePreloadCount) {}

void AudioManager::SetVolume(const std::string& key, float value) {
    // Slider values 0..1 map to decibels; anything at or below 0.0001 is -80 dB.
    const float db = std::log10(std::clamp(value, 0.0001f, 1.0f)) * 20.0f;
    for (MixerParameter& p : mixerParameters) {
        if (p.key == key) {
            p.decibels = db;
            return;
        }
    }
    mixerParameters.push_back({key, db});
}

float AudioManager::GetVolumeDecibels(const std::string& key) const {
    for (const MixerParameter& p : mixerParameters)
        if (p.key == key)
            return p.decibels;
    return 0.0f;
}

void AudioManager::Play(SoundType type, const std::string& name, int maxSimultaneousCount) {
    Play(type, name, 1.0f, 1.0f, maxSimultaneousCount);
}

void AudioManager::Play(SoundType type, const std::string& name, float pitch, float volume,
                        int maxSimultaneousCount) {
    history.push_back({type, name, pitch, volume, maxSimultaneousCount});
}

void AudioManager::PlayRandomPitch(SoundType type, const std::string& name, float min, float max,
                                   int maxSimultaneousCount) {
    PlayRandomPitch(type, name, min, max, 1.0f, maxSimultaneousCount);
}

void AudioManager::PlayRandomPitch(SoundType type, const std::string& name, float min, float max,
                                   float volume, int maxSimultaneousCount) {
    sf::Engine* engine = sf::Engine::Current();
    const float pitch = engine ? engine->random().Range(min, max) : (min + max) * 0.5f;
    Play(type, name, pitch, volume, maxSimultaneousCount);
}

int AudioManager::CountPlayed(const std::string& name) const {
    return static_cast<int>(std::count_if(history.begin(), history.end(),
                                          [&](const PlayedSound& s) { return s.name == name; }));
}
