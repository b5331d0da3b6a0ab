/*
 * Keeps a tree of volume groups and the named parameters that set their levels. FromJson builds
 * the tree through AddGroup and ExposeParameter, so a mixer file obeys the same checks on names
 * and ownership as calls from code. SetFloat then changes a group's own level, and LinearGain
 * combines that level with those of its ancestors when asked, so no computed gains are stored.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace sf {
namespace {
constexpr float kMaxDecibels = 20.0f;
}

float DecibelsToLinear(float decibels) {
    // The negated comparison is true for NaN as well, which therefore gives silence. Above the
    // limit, 20 dB is a factor of 10 in amplitude: -20 dB gives 0.1 and +20 dB gives 10.
    if (!(decibels > AudioMixer::kMinDecibels))  // also NaN
        return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

// Multiplies the factors from this group up to its top group. A group at -20 dB under a parent at
// -20 dB gives 0.1 * 0.1 = 0.01, and one ancestor at -80 dB silences everything below it.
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
    // Names are unique across the whole mixer, not just among siblings, because FindGroup and the
    // parent links in files go by name alone. A parent from another mixer is refused.
    if (name.empty() || FindGroup(name) || (parent && &parent->audioMixer() != this))
        return nullptr;
    auto group = std::make_unique<AudioMixerGroup>();
    // The path is built before name is moved from on the next line.
    group->path_ = parent ? parent->path_ + "/" + name : name;
    group->name_ = std::move(name);
    group->parent_ = parent;
    group->mixer_ = this;
    // Groups are held by pointer, so the addresses handed out stay valid when the vector grows.
    groups_.push_back(std::move(group));
    return groups_.back().get();
}

bool AudioMixer::ExposeParameter(std::string name, AudioMixerGroup* group) {
    // GetFloat serves as the duplicate check: it tests whether a value is present, so a parameter
    // at 0 dB still counts as taken.
    if (name.empty() || !group || &group->audioMixer() != this || GetFloat(name))
        return false;
    parameters_.push_back({std::move(name), group});
    return true;
}

// Matches plain substrings of the path, not whole names: "Master" finds "Master" and also
// "Master/BGM", and an empty subPath finds every group.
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
        // std::clamp would let NaN through, so it is mapped to silence first.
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

std::unique_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& doc,
                                                 const std::string& label, std::string& error) {
    // Returns null so that each check can report and leave in one statement; the partly built
    // mixer is freed on the way out.
    auto fail = [&](const std::string& why) {
        error = label + ": " + why;
        return nullptr;
    };
    if (!doc.is_object())
        return fail("expected an object {\"type\": \"AudioMixer\", ...}");
    if (doc.value("type", std::string()) != "AudioMixer")
        return fail("type: expected AudioMixer");
    const auto groups = doc.find("groups");
    if (groups == doc.end() || !groups->is_array() || groups->empty())
        return fail("groups: expected a non-empty array");

    auto mixer = std::make_unique<AudioMixer>(doc.value("name", std::string("AudioMixer")));
    for (size_t i = 0; i < groups->size(); ++i) {
        const nlohmann::json& g = (*groups)[i];
        const std::string where = "groups[" + std::to_string(i) + "]";
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string())
            return fail(where + ".name: expected a string");
        AudioMixerGroup* parent = nullptr;
        if (auto p = g.find("parent"); p != g.end() && !p->is_null()) {
            // The search sees just the groups added so far, so a parent must come earlier in the
            // file and cycles cannot form. For the same reason the first group cannot name a
            // parent.
            if (!p->is_string() || !(parent = mixer->FindGroup(p->get<std::string>())))
                return fail(where + ".parent: not the name of an earlier group");
        } else if (i > 0) {
            return fail(where + ".parent: every group but the first needs one");
        }
        AudioMixerGroup* group = mixer->AddGroup(g["name"].get<std::string>(), parent);
        if (!group)
            return fail(where + ".name: empty or used twice");
        if (auto v = g.find("volume"); v != g.end()) {
            if (!v->is_number())
                return fail(where + ".volume: expected a number (dB)");
            // Written directly, because no parameter exists yet at this point; the version is not
            // bumped.
            group->volumeDb_ = std::clamp(v->get<float>(), kMinDecibels, kMaxDecibels);
        }
    }
    if (auto params = doc.find("parameters"); params != doc.end()) {
        if (!params->is_array())
            return fail("parameters: expected an array");
        for (size_t i = 0; i < params->size(); ++i) {
            const nlohmann::json& p = (*params)[i];
            const std::string where = "parameters[" + std::to_string(i) + "]";
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string())
                return fail(where + ".name: expected a string");
            if (!p.contains("group") || !p["group"].is_string())
                return fail(where + ".group: expected a group name");
            AudioMixerGroup* group = mixer->FindGroup(p["group"].get<std::string>());
            if (!group)
                return fail(where + ".group: no such group");
            if (!mixer->ExposeParameter(p["name"].get<std::string>(), group))
                return fail(where + ".name: empty or used twice");
        }
    }
    return mixer;
}

}  // namespace sf
