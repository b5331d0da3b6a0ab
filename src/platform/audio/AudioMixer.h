#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/ContentFile.h"

namespace sf {

class TypeRegistry;

class AudioMixer;

/// One channel of a mixer. Its level in decibels scales everything routed to it and to the
/// groups below it.
class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixerGroup* parent() const { return parent_; }
    AudioMixer& audioMixer() const { return *mixer_; }
    /// "Master/BGM": the names from the top group down.
    const std::string& path() const { return path_; }
    /// Own level, dB.
    float volume() const { return volumeDb_; }
    /// Amplitude factor of this group and all groups above it (0 at -80 dB and below).
    float LinearGain() const;

private:
    friend class AudioMixer;
    std::string name_;
    std::string path_;
    AudioMixerGroup* parent_ = nullptr;
    AudioMixer* mixer_ = nullptr;
    float volumeDb_ = 0.0f;
};

/// A tree of groups with named volume parameters exposed to code ("BGMVolume" sets the level of
/// group "BGM"), as read from a mixer file:
///
///     {"type": "AudioMixer", "name": "MasterMixer",
///      "groups": [{"name": "Master", "volume": 0},
///                 {"name": "BGM", "parent": "Master", "volume": 0}],
///      "parameters": [{"name": "BGMVolume", "group": "BGM"}]}
///
/// The first group is the master group; every other group names an earlier one as parent.
/// Groups live as long as the mixer, which lives as long as its engine's audio system. Main
/// thread only: the audio thread sees gains through the mix list (see AudioSystem).
class AudioMixer {
public:
    /// Levels at or below this are silence.
    static constexpr float kMinDecibels = -80.0f;
    /// The loudest level a group may have.
    static constexpr float kMaxDecibels = 20.0f;

    /// The mixer file's record, read through the content registry (type "AudioMixer").
    struct Definition {
        struct Group {
            std::string name;
            std::string parent;   ///< an earlier group; empty for the first
            float volume = 0.0f;  ///< dB
        };
        struct Parameter {
            std::string name;
            std::string group;
        };
        std::string type;
        std::string name = "AudioMixer";
        std::vector<Group> groups;
        std::vector<Parameter> parameters;
    };

    explicit AudioMixer(std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Builds a mixer from its file; null with `error` set ("<label>: <field>: <why>").
    static std::unique_ptr<AudioMixer> FromContent(const ContentFile& file, std::string& error);

    const std::string& name() const { return name_; }
    /// The first group, or null for an empty mixer.
    AudioMixerGroup* masterGroup() const;
    /// Adds a group under `parent` (null: a top group). The name must be new and not empty.
    AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent);
    /// Exposes the level of `group` as a parameter.
    bool ExposeParameter(std::string name, AudioMixerGroup* group);

    /// Groups whose path contains `subPath`, in creation order.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    /// The first of them, or null; builds no list (sounds look their group up as they play).
    AudioMixerGroup* FindFirstMatchingGroup(std::string_view subPath) const;
    AudioMixerGroup* FindGroup(std::string_view name) const;

    /// Sets an exposed parameter, dB (clamped to kMinDecibels..+20); false if there is none.
    bool SetFloat(std::string_view parameter, float decibels);
    /// The value of an exposed parameter, or none.
    std::optional<float> GetFloat(std::string_view parameter) const;

    /// Bumped on every level change, so the mix list knows gains are stale.
    unsigned version() const { return version_; }

private:
    struct Parameter {
        std::string name;
        AudioMixerGroup* group;
    };

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Parameter> parameters_;
    unsigned version_ = 0;
};

/// Registers the mixer file's record ("AudioMixer") for content; FromContent does it too.
void RegisterAudioMixerTypes(TypeRegistry& registry);

/// Amplitude factor of a level in decibels; 0 at AudioMixer::kMinDecibels and below.
float DecibelsToLinear(float decibels);

}  // namespace sf
