/*
 * Turns a request for a sound by name into a playing source from the pool. The Play overload that
 * takes pitch and volume does the work for the others: it looks up the clip, records the request,
 * counts the copies already sounding and then takes a free source or reuses a busy one. The
 * constructor sets up the pool, the master group and the clip list, and a scene unload resets the
 * pool. The history holds views of names rather than copies, so those names must live on in the
 * clips or in otherNames.
 */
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
    history.reserve(kHistoryLimit);
    sf::AudioSystem& audio = sf::AudioSystem::Of(engine);
    // With no mixer masterMixer stays null: volume changes are then ignored, and Play still
    // records requests but finds no channel and returns null.
    if (sf::AudioMixer* mixer = audio.LoadMixer(kMasterMixerPath))
        masterMixer = mixer->masterGroup();
    audioClips = audio.LoadAllClips(Define::AudioClipResourcePath);
    sceneManager = &sf::SceneManager::Of(engine);
    unloadListener = sceneManager->sceneUnloaded.AddListener(
        [this](sf::Scene&) { audioSourceContainer.InitializeAll(); });
}

AudioManager::~AudioManager() {
    // The listener captures this, so it has to be removed before the object is gone.
    if (sceneManager)
        sceneManager->sceneUnloaded.RemoveListener(unloadListener);
}

void AudioManager::SetVolume(const std::string& key, float value) {
    if (!masterMixer)
        return;
    // The lower bound keeps log10 finite when a slider is at 0. Half way, 0.5 gives about -6.02
    // dB.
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
    return masterMixer->audioMixer().FindFirstMatchingGroup(name);
}

sf::AudioSource* AudioManager::Play(SoundType type, std::string_view name,
                                    int maxSimultaneousCount) {
    return Play(type, name, 1.0f, 1.0f, maxSimultaneousCount);
}

sf::AudioSource* AudioManager::Play(SoundType type, std::string_view name, float pitch,
                                    float volume, int maxSimultaneousCount) {
    const std::shared_ptr<const sf::AudioClip>* clip = nullptr;
    for (const auto& c : audioClips) {
        if (c->name == name) {
            clip = &c;
            break;
        }
    }
    // Recorded before a source is chosen, so that requests which end up silent or get no source
    // are in the history too.
    Record(
        {type, KeptName(name, clip ? clip->get() : nullptr), pitch, volume, maxSimultaneousCount});

    // Over the limit, the oldest copy in pool order is cut off and restarted.
    sf::AudioSource* first = nullptr;
    // With a limit of 2 and two copies playing, 2 < 2 is false and the earlier source in the pool
    // is taken over. With a limit of 0 and no copy playing, first is null and the request ends
    // below.
    const int playing = audioSourceContainer.ClipCount(name, first);
    sf::AudioSource* source =
        playing < maxSimultaneousCount ? audioSourceContainer.Get(GetGroup(type)) : first;
    if (!source)
        return nullptr;
    source->pitch = pitch;
    source->volume = volume;
    if (clip) {
        source->SetClip(*clip);
        source->Play();
    }
    return source;
}

sf::AudioSource* AudioManager::PlayRandomPitch(SoundType type, std::string_view name, float min,
                                               float max, int maxSimultaneousCount) {
    return PlayRandomPitch(type, name, min, max, 1.0f, maxSimultaneousCount);
}

sf::AudioSource* AudioManager::PlayRandomPitch(SoundType type, std::string_view name, float min,
                                               float max, float volume, int maxSimultaneousCount) {
    // The pitch is drawn whether or not a source turns up, so the random sequence does not depend
    // on which sources are free.
    return Play(type, name, engine.random().Range(min, max), volume, maxSimultaneousCount);
}

void AudioManager::Initialize() {
    audioSourceContainer.InitializeAll();
}

std::string_view AudioManager::KeptName(std::string_view name, const sf::AudioClip* clip) {
    if (clip)
        return clip->name;
    for (const std::string& kept : otherNames)
        if (kept == name)
            return kept;
    // A deque does not move its elements when it grows at the end, so views handed out earlier
    // stay valid; in a vector, growth could leave them dangling.
    return otherNames.emplace_back(name);
}

void AudioManager::Record(const PlayedSound& sound) {
    if (history.size() < kHistoryLimit) {
        history.push_back(sound);
        return;
    }
    // In a full ring historyNext marks the oldest entry, which is the one to overwrite. Request
    // 4097 goes to slot 0 and leaves historyNext at 1.
    history[historyNext] = sound;
    historyNext = (historyNext + 1) % kHistoryLimit;
}

std::vector<AudioManager::PlayedSound> AudioManager::GetHistory() const {
    // The oldest entries run from historyNext to the end and the newer ones from the start up to
    // it. Until the ring wraps, historyNext is 0 and the second piece is empty.
    std::vector<PlayedSound> ordered(history.begin() + static_cast<std::ptrdiff_t>(historyNext),
                                     history.end());
    ordered.insert(ordered.end(), history.begin(),
                   history.begin() + static_cast<std::ptrdiff_t>(historyNext));
    return ordered;
}

void AudioManager::ClearHistory() {
    // Clearing keeps the vector's capacity, so later recording still needs no allocation. The
    // index must go back to 0 because the ring fills by push_back again.
    history.clear();
    historyNext = 0;
}

int AudioManager::CountPlayed(std::string_view name) const {
    return static_cast<int>(std::count_if(history.begin(), history.end(),
                                          [&](const PlayedSound& s) { return s.name == name; }));
}
