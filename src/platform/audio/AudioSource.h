#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"

namespace sf {

struct AudioClip;
class AudioMixerGroup;

/// A sound emitter on a node: which clip, at what pitch and volume, whether it loops, and the
/// mixer group it plays into.
///
/// Playback is kept on the engine's scaled time by the AudioSystem, with or without an audio
/// device, so headless runs behave the same as windowed ones: a clip that does not loop stops
/// once it has played its length at its pitch (a 2 s clip at pitch 2 after 1 s). A source
/// whose clip is not known (no name, or no such file) plays until it is stopped. Disabling the
/// source or its node stops it; a source that plays on awake starts again each time it is
/// enabled.
class AudioSource : public Component {
public:
    SF_COMPONENT(AudioSource)

    std::string clip;     ///< clip name, looked up under the audio system's clip folder
    float pitch = 1.0f;   ///< playback speed factor (also the playback rate)
    float volume = 1.0f;  ///< amplitude factor, 0..1
    bool loop = false;
    bool playOnAwake = false;
    float dopplerLevel = 1.0f;  ///< kept for the game's resets; there is no 3D panning
    std::string output;  ///< name of the mixer group in the default mixer ("BGM"); empty: none

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Starts the clip from its beginning (again, if it was playing).
    void Play();
    void Stop();
    bool isPlaying() const { return voice_.playing; }
    /// How many times Play was called.
    int playCount() const { return voice_.playCount; }

    /// Play position in the clip, seconds at pitch 1.
    double time() const { return voice_.time; }
    void SetTime(double seconds);

    /// Sets the clip data and its name; null clears both.
    void SetClip(std::shared_ptr<const AudioClip> data);
    /// The clip data, once set or looked up by name (at Play); may be null.
    const std::shared_ptr<const AudioClip>& clipData() const { return clipData_; }

    /// The group this source plays into, or null (straight to the output).
    AudioMixerGroup* outputAudioMixerGroup() const { return outputGroup_; }
    /// Routes the source; also sets `output` to the group's name.
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

    /// One playing of this source: a new value on every Play (the mixer keys voices by it).
    uint64_t voiceId() const { return voice_.voiceId; }

private:
    friend class AudioSystem;

    std::shared_ptr<const AudioClip> clipData_;
    AudioMixerGroup* outputGroup_ = nullptr;  // owned by the engine's audio system
    /// The playing; a copy is stopped.
    struct Voice {
        double time = 0;
        double startTime = 0;  ///< where the current playing began, for the mixer
        uint64_t voiceId = 0;
        int playCount = 0;
        bool playing = false;
        bool tracked = false;  ///< in the audio system's list of sources to advance
        bool held = false;     ///< playing when the audio system was paused: it waits
    };
    FreshOnCopy<Voice> voice_;
};

}  // namespace sf
