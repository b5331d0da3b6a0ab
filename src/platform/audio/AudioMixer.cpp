/*
 * Builds a tree of volume groups from a mixer record and answers name lookups and level changes on
 * it. FromContent reads the record, with CheckLinks registered as its check on names and links,
 * then creates groups and parameters in file order through AddGroup and ExposeParameter. Groups
 * stay in creation order, parents before children, and every search scans from the front, so the
 * earliest match wins. A level is stored only on its own group; LinearGain combines the levels up
 * the tree each time it is asked.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/resources/ContentRecord.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {

float DecibelsToLinear(float decibels) {
    if (!(decibels > AudioMixer::kMinDecibels))  // also NaN
        return 0.0f;
    // Dividing by 20 gives an amplitude factor: 0 dB is 1, -20 dB is 0.1 and +20 dB is 10.
    return std::pow(10.0f, decibels / 20.0f);
}

// Multiplying the factors equals adding the decibels: a group at -20 dB under a parent at -20 dB
// gives 0.1 * 0.1 = 0.01. One silent group on the way up makes the whole product 0.
float AudioMixerGroup::LinearGain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_)
        gain *= DecibelsToLinear(g->volumeDb_);
    return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

AudioMixerGroup* AudioMixer::masterGroup() const {
    return groups_.empty() ? nullptr : groups_.front().get();
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    // Names must be unique in the whole mixer, not just under one parent, because FindGroup and
    // the file's links go by name alone. A parent from another mixer is refused: the child keeps a
    // plain pointer to it, and the two mixers may have different lifetimes.
    if (name.empty() || FindGroup(name) || (parent && &parent->audioMixer() != this))
        return nullptr;
    auto group = std::make_unique<AudioMixerGroup>();
    // The path has to be built before the next line moves `name` away.
    group->path_ = parent ? parent->path_ + "/" + name : name;
    group->name_ = std::move(name);
    group->parent_ = parent;
    group->mixer_ = this;
    // Each group has its own allocation, so pointers handed out earlier stay valid when the vector
    // grows.
    groups_.push_back(std::move(group));
    return groups_.back().get();
}

bool AudioMixer::ExposeParameter(std::string name, AudioMixerGroup* group) {
    // GetFloat serves as the test for a taken name; it is the optional that is tested, so a
    // parameter at 0 dB counts as taken.
    if (name.empty() || !group || &group->audioMixer() != this || GetFloat(name))
        return false;
    parameters_.push_back({std::move(name), group});
    return true;
}

// This is a substring test on the full path: "Master" also matches "Master/BGM", and an empty
// `subPath` matches every group.
std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> out;
    for (const auto& g : groups_)
        if (g->path_.find(subPath) != std::string::npos)
            out.push_back(g.get());
    return out;
}

AudioMixerGroup* AudioMixer::FindFirstMatchingGroup(std::string_view subPath) const {
    for (const auto& g : groups_)
        if (g->path_.find(subPath) != std::string::npos)
            return g.get();
    return nullptr;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name_ == name)
            return g.get();
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    for (Parameter& p : parameters_) {
        if (p.name != parameter)
            continue;
        // std::clamp would pass NaN through, since every comparison with it is false, so it is
        // turned into silence first.
        if (std::isnan(decibels))
            decibels = kMinDecibels;
        p.group->volumeDb_ = std::clamp(decibels, kMinDecibels, kMaxDecibels);
        ++version_;
        return true;
    }
    return false;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    for (const Parameter& p : parameters_)
        if (p.name == parameter)
            return p.group->volumeDb_;
    return std::nullopt;
}

namespace {

/// The groups' and parameters' names and links, which the fields' own rules cannot see.
std::string CheckLinks(const AudioMixer::Definition& mixer) {
    // Holds only the names before the entry being checked, so a group cannot name itself or a
    // later group as parent and the links cannot form a cycle.
    std::vector<std::string_view> groups;
    for (size_t i = 0; i < mixer.groups.size(); ++i) {
        const auto& g = mixer.groups[i];
        const std::string where = "groups[" + std::to_string(i) + "]";
        if (g.name.empty() || std::find(groups.begin(), groups.end(), g.name) != groups.end())
            return where + ".name: empty or used twice";
        if (i > 0 && g.parent.empty())
            return where + ".parent: every group but the first needs one";
        if (!g.parent.empty() && std::find(groups.begin(), groups.end(), g.parent) == groups.end())
            return where + ".parent: not the name of an earlier group";
        groups.push_back(g.name);
    }
    std::vector<std::string_view> parameters;
    for (size_t i = 0; i < mixer.parameters.size(); ++i) {
        const auto& p = mixer.parameters[i];
        const std::string where = "parameters[" + std::to_string(i) + "]";
        if (std::find(groups.begin(), groups.end(), p.group) == groups.end())
            return where + ".group: no such group";
        if (p.name.empty() ||
            std::find(parameters.begin(), parameters.end(), p.name) != parameters.end())
            return where + ".name: empty or used twice";
        parameters.push_back(p.name);
    }
    return {};
}

}  // namespace

void RegisterAudioMixerTypes(TypeRegistry& registry) {
    using D = AudioMixer::Definition;
    registry.Struct<D::Group>("AudioMixer.Group")
        .Field("name", &D::Group::name)
        .Field("parent", &D::Group::parent)
        .Field("volume", &D::Group::volume)
        .Min(AudioMixer::kMinDecibels)
        .Max(AudioMixer::kMaxDecibels);
    registry.Struct<D::Parameter>("AudioMixer.Parameter")
        .Field("name", &D::Parameter::name)
        .Field("group", &D::Parameter::group);
    registry.Struct<D>("AudioMixer")
        .Field("type", &D::type)
        .Check([](const D& d) -> std::string {
            return d.type == "AudioMixer" ? "" : "expected AudioMixer";
        })
        .Field("name", &D::name)
        .Field("groups", &D::groups)
        .Check([](const D& d) -> std::string {
            return d.groups.empty() ? "expected a non-empty array" : "";
        })
        .Field("parameters", &D::parameters)
        .CheckObject(CheckLinks);
}

std::unique_ptr<AudioMixer> AudioMixer::FromContent(const ContentFile& file, std::string& error) {
    // The static's initializer runs the registration on the first call only; the comma expression
    // merely gives it a value.
    static const bool registered = (RegisterAudioMixerTypes(TypeRegistry::Global()), true);
    (void)registered;
    Definition d;
    if (!ReadContentRecord(file, d, error))
        return nullptr;
    auto mixer = std::make_unique<AudioMixer>(d.name);
    for (const Definition::Group& g : d.groups) {
        // The first group's empty parent finds no group and so makes a top group. The result is
        // used without a null test, which relies on CheckLinks having refused empty or repeated
        // names and parents that do not come earlier.
        AudioMixerGroup* group = mixer->AddGroup(g.name, mixer->FindGroup(g.parent));
        group->volumeDb_ = g.volume;
    }
    for (const Definition::Parameter& p : d.parameters)
        mixer->ExposeParameter(p.name, mixer->FindGroup(p.group));
    return mixer;
}

}  // namespace sf
