#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// Plays the game's short sounds by clip name on the music or the effect channel.
///
/// Until the audio device layer exists this keeps a history of what was asked to play, which is
/// also what headless runs and tests read back.
class AudioManager {
public:
    enum class SoundType : int32_t { BGM = 0, Effect = 1 };

    /// One play request as it reached the player.
    struct PlayedSound {
        SoundType type;
        std::string name;
        float pitch;
        float volume;
        int maxSimultaneousCount;
    };

    explicit AudioManager(int audioSourcePreloadCount);

    void SetVolume(const std::string& key, float value);
    /// The level last set on a mixer parameter, in decibels (0 when never set).
    float GetVolumeDecibels(const std::string& key) const;

    void Play(SoundType type, const std::string& name, int maxSimultaneousCount);
    void Play(SoundType type, const std::string& name, float pitch, float volume,
              int maxSimultaneousCount);
    void PlayRandomPitch(SoundType type, const std::string& name, float min, float max,
                         int maxSimultaneousCount);
    void PlayRandomPitch(SoundType type, const std::string& name, float min, float max,
                         float volume, int maxSimultaneousCount);

    const std::vector<PlayedSound>& GetHistory() const { return history; }
    /// How many times a clip of that name was asked to play.
    int CountPlayed(const std::string& name) const;
    void ClearHistory() { history.clear(); }

private:
    struct MixerParameter {
        std::string key;
        float decibels;
    };

    int audioSourcePreloadCount;
    std::vector<PlayedSound> history;
    std::vector<MixerParameter> mixerParameters;
};
