#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"
#include "platform/resources/DataFolder.h"

namespace sf {

struct AudioClip;
class AudioDevice;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class Engine;
class VoiceMixer;
struct Voice;

/// How an audio system sounds.
enum class AudioOutput {
    Silent,  ///< playback bookkeeping only
    Device,  ///< also mix into the SDL output device (silent when none can be opened)
};

/// The engine's audio: loads clips ("AudioClips/sfx_fall" is <data>/AudioClips/sfx_fall.wav)
/// and mixers (JSON, see AudioMixer), keeps every playing source's position on the engine's
/// scaled time (stopping sources whose clip has ended), and at the end of each frame hands the
/// playing sources to the device's mixer as a list of voices (see VoiceMixer for the thread
/// handoff). Main thread only, except the mixer's audio side.
class AudioSystem final : public EngineSystem {
public:
    /// Folder of the clips that sources name, and the mixer their `output` names a group of.
    static constexpr std::string_view kClipFolder = "AudioClips";
    static constexpr std::string_view kDefaultMixer = "MasterMixer";

    AudioSystem(Engine& engine, DataFolder folder, AudioOutput output);
    ~AudioSystem() override;

    /// The engine's audio system; adds one on first use, with the engine's content folder and
    /// a device unless the engine is headless.
    static AudioSystem& Of(Engine& engine);

    // Clips, loaded once and shared.
    /// A WAV file by resource path; null (logged, naming the file) when missing or malformed.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view resourcePath);
    /// Every .wav file directly under the resource folder, in file name order; broken files
    /// are logged and skipped.
    std::vector<std::shared_ptr<const AudioClip>> LoadAllClips(std::string_view resourceFolder);
    /// The clip of that name: one added with AddClip, else kClipFolder/<name>. A name that
    /// is not found is logged once.
    std::shared_ptr<const AudioClip> FindClip(std::string_view name);
    /// Makes a clip built in code findable by its name.
    void AddClip(std::shared_ptr<const AudioClip> clip);

    // Mixers, loaded once and kept for the system's life.
    /// The mixer file by resource path; null (logged) when missing or malformed.
    AudioMixer* LoadMixer(std::string_view resourcePath);
    /// The first group of the default mixer whose path contains `name`, or null.
    AudioMixerGroup* FindGroup(std::string_view name);

    // Output.
    bool hasDevice() const { return device_ != nullptr; }
    /// The mixer the voices go to: the device's, or a silent one (for tests) without device.
    VoiceMixer& voiceMixer();
    /// Hands the playing sources to the voice mixer now (done at the end of every frame when
    /// a device is open).
    void PublishVoices();
    /// Sources being played.
    size_t playingCount() const;

    /// A pause of the game: the sources playing now hold where they are (silent, their time
    /// standing) until it ends; sources played during it go on the unscaled time, so the
    /// screens' sounds are heard while the game's time stands still.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    void Animate(float deltaTime) override;
    void EndFrame() override;

private:
    friend class AudioSource;
    void Track(AudioSource& source);
    /// A source woke: the list of played sources gets room for every source there is, so
    /// playing never grows it.
    void MakeRoomForSource();
    void BuildVoices(std::vector<Voice>& out) const;

    Engine& engine_;
    DataFolder folder_;
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<VoiceMixer> silentMixer_;
    std::vector<Ref<AudioSource>> tracked_;
    bool paused_ = false;
    size_t sourcesWoken_ = 0;
    std::vector<Voice> voices_;  // reused each frame
    // Looked up by string views without making a string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    template <class V>
    using ByName = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;
    ByName<std::shared_ptr<const AudioClip>> clips_;                      // by path
    ByName<std::shared_ptr<const AudioClip>> added_;                      // by name
    std::unordered_set<std::string, NameHash, std::equal_to<>> missing_;  // logged once
    std::string pathScratch_;  // the path being looked up, reused
    std::unordered_map<std::string, std::unique_ptr<AudioMixer>> mixers_;  // null: failed
};

}  // namespace sf
