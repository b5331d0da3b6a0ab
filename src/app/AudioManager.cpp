#include "app/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/Define.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace {

constexpr const char* kMasterMixerPath = "MasterMixer";

sf::Engine& CurrentEngine() {
    sf::Engine* engine = sf::Engine::Current();
    if (!engine) {
        sf::Log::Error("AudioManager: no engine on this thread");
        std::abort();
    }
    return *engine;
}

}  // namespace

AudioManager::AudioManager(int audioSourcePreloadCount)
    : AudioManager(CurrentEngine(), audioSourcePreloadCount) {}

AudioManager::AudioManager(sf::Engine& engine, int audioSourcePreloadCount)
    : audioSourceContainer(engine, audioSourcePreloadCount), engine(engine) {
    sf::AudioSystem& audio = sf::AudioSystem::Of(engine);
    if (sf::AudioMixer* mixer = audio.LoadMixer(kMasterMixerPath))
        masterMixer = mixer->masterGroup();
    audioClips = audio.LoadAllClips(Define::AudioClipResourcePath);
    sceneManager = &sf::SceneManager::Of(engine);
    unloadListener = sceneManager->sceneUnloaded.AddListener(
        [this](sf::Scene&) { audioSourceContainer.InitializeAll(); });
}

AudioManager::~AudioManager() {
    if (sceneManager)
        sceneManager->sceneUnloaded.RemoveListener(unloadListener);
}

void AudioManager::SetVolume(const std::string& key, float value) {
    if (!masterMixer)
        return;
    const float decibels = std::log10(std::clamp(value, 0.0001f, 1.0f)) * 20.0f;
    masterMixer->audioMixer().SetFloat(key, decibels);
}

float AudioManager::GetVolumeDecibels(const std::string& key) const {
    if (!masterMixer)
        return 0.0f;
    return masterMixer->audioMixer().GetFloat(key).value_or(0.0f);
}

sf::AudioMixerGroup* AudioManager::GetGroup(SoundType type) const {
    if (!masterMixer)
        return nullptr;
    const char* name = nullptr;
    switch (type) {
        case SoundType::BGM:
            name = Define::AudioMixerBGMGroupName;
            break;
        case SoundType::Effect:
            name = Define::AudioMixerEffectGroupName;
            break;
        default:
            return nullptr;
    }
    const auto groups = masterMixer->audioMixer().FindMatchingGroups(name);
    return groups.empty() ? nullptr : groups.front();
}

sf::AudioSource* AudioManager::Play(SoundType type, const std::string& name,
                                    int maxSimultaneousCount) {
    return Play(type, name, 1.0f, 1.0f, maxSimultaneousCount);
}

sf::AudioSource* AudioManager::Play(SoundType type, const std::string& name, float pitch,
                                    float volume, int maxSimultaneousCount) {
    history.push_back({type, name, pitch, volume, maxSimultaneousCount});
    if (history.size() > kHistoryLimit)
        history.pop_front();

    // Over the limit, the oldest copy in pool order is cut off and restarted.
    sf::AudioSource* first = nullptr;
    const int playing = audioSourceContainer.ClipCount(name, first);
    sf::AudioSource* source =
        playing < maxSimultaneousCount ? audioSourceContainer.Get(GetGroup(type)) : first;
    if (!source)
        return nullptr;
    source->pitch = pitch;
    source->volume = volume;
    for (const auto& clip : audioClips) {
        if (clip->name == name) {
            source->SetClip(clip);
            source->Play();
            break;
        }
    }
    return source;
}

sf::AudioSource* AudioManager::PlayRandomPitch(SoundType type, const std::string& name, float min,
                                               float max, int maxSimultaneousCount) {
    return PlayRandomPitch(type, name, min, max, 1.0f, maxSimultaneousCount);
}

sf::AudioSource* AudioManager::PlayRandomPitch(SoundType type, const std::string& name, float min,
                                               float max, float volume, int maxSimultaneousCount) {
    return Play(type, name, engine.random().Range(min, max), volume, maxSimultaneousCount);
}

void AudioManager::Initialize() {
    audioSourceContainer.InitializeAll();
}

int AudioManager::CountPlayed(const std::string& name) const {
    return static_cast<int>(std::count_if(history.begin(), history.end(),
                                          [&](const PlayedSound& s) { return s.name == name; }));
}
