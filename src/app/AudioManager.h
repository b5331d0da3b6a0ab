#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AudioSourceContainer.h"
#include "platform/core/Event.h"

namespace sf {
struct AudioClip;
class AudioMixerGroup;
class AudioSource;
class Engine;
class SceneManager;
}  // namespace sf

/// Plays the game's short sounds by clip name through a pool of reusable sources, with a limit
/// on the copies of one clip sounding at once, on the music or the effect channel of the
/// master mixer; sets the channels' volumes from 0..1 slider values.
class AudioManager {
public:
    enum class SoundType : int32_t { BGM = 0, Effect = 1 };

    /// One play request as it reached the player (headless runs and tests read these back).
    struct PlayedSound {
        SoundType type;
        std::string_view name;  ///< a loaded clip's name, or one kept for names of no clip
        float pitch;
        float volume;
        int maxSimultaneousCount;
    };
    /// The history keeps this many of the latest requests (its room is made up front, so
    /// recording a sound never allocates).
    static constexpr size_t kHistoryLimit = 4096;

    /// Loads the master group ("MasterMixer") and the clips ("AudioClips/"), builds the pool
    /// and resets it whenever a scene is unloaded. On the calling thread's current engine.
    explicit AudioManager(int audioSourcePreloadCount);
    AudioManager(sf::Engine& engine, int audioSourcePreloadCount);
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    /// Sets the mixer's exposed parameter `key` to 20·log10(value) dB, value clamped to
    /// 0.0001..1 (so 1 is 0 dB and 0 is -80 dB).
    void SetVolume(const std::string& key, float value);
    /// The mixer parameter's level in decibels (0 when there is no such parameter).
    float GetVolumeDecibels(const std::string& key) const;

    /// The source that plays (or would have played a clip that is not loaded), or null when
    /// the kind has no channel or `maxSimultaneousCount` is below 1.
    sf::AudioSource* Play(SoundType type, const std::string_view name, int maxSimultaneousCount);
    sf::AudioSource* Play(SoundType type, std::string_view name, float pitch, float volume,
                          int maxSimultaneousCount);
    /// Play with a pitch drawn uniformly from min..max by the engine's random generator.
    sf::AudioSource* PlayRandomPitch(SoundType type, std::string_view name, float min, float max,
                                     int maxSimultaneousCount);
    sf::AudioSource* PlayRandomPitch(SoundType type, std::string_view name, float min, float max,
                                     float volume, int maxSimultaneousCount);
    /// Stops and resets every pooled source.
    void Initialize();

    /// The recorded requests, oldest first.
    std::vector<PlayedSound> GetHistory() const;
    /// How many of the recorded requests asked for a clip of that name.
    int CountPlayed(std::string_view name) const;
    void ClearHistory();

    AudioSourceContainer audioSourceContainer;   ///< the source pool
    sf::AudioMixerGroup* masterMixer = nullptr;  ///< master group of the game's mixer
    std::vector<std::shared_ptr<const sf::AudioClip>> audioClips;  ///< in load order

private:
    sf::AudioMixerGroup* GetGroup(SoundType type) const;
    void Record(const PlayedSound& sound);
    /// A name that outlives the request: the clip's own, or a kept copy.
    std::string_view KeptName(std::string_view name, const sf::AudioClip* clip);

    sf::Engine& engine;
    sf::SceneManager* sceneManager = nullptr;
    sf::ListenerId unloadListener = 0;
    std::vector<PlayedSound> history;    // a ring of kHistoryLimit entries once full
    size_t historyNext = 0;              // where the next request goes once full
    std::deque<std::string> otherNames;  // requested names of no loaded clip
};
