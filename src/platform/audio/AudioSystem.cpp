/*
 * Finds and caches clips and mixers, advances the playing sources and turns them into voices for
 * the mixer. Play puts a source on the tracked list; Animate moves its time on, ends it or wraps
 * it, and drops stopped sources. EndFrame then sends the remaining ones to the device as a list of
 * voices. Playback time is kept here and not read back from the output, so sources advance and end
 * the same way without a device.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/VoiceMixer.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/ContentFile.h"
#include "platform/resources/Resources.h"

#include <nlohmann/json.hpp>

namespace sf {
namespace {

constexpr int kSilentRate = 44100;
// A clip counts as ended this close to its end, so that a whole number of frames of a length
// that divides evenly ends on the frame it should despite float rounding.
constexpr double kEndTolerance = 1e-6;

/// Writes folder/name into `path` (reusing its room).
void JoinPathInto(std::string& path, std::string_view folder, std::string_view name) {
    path.assign(folder);
    // Trailing slashes are stripped so exactly one separates the parts: "a/" and "b" give "a/b".
    // An empty folder gives just the name.
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    if (!path.empty())
        path += '/';
    path += name;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path;
    JoinPathInto(path, folder, name);
    return path;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine, DataFolder folder, AudioOutput output)
    : engine_(engine), folder_(std::move(folder)) {
    if (output == AudioOutput::Device) {
        std::string error;
        // A failed open leaves `device_` null and the system goes on silently, so later code tests
        // the pointer.
        device_ = AudioDevice::Open(error);
        if (device_)
            Log::Info("[Audio] output on " + device_->driver() + " at " +
                      std::to_string(device_->sampleRate()) + " Hz");
        else
            Log::Info("[Audio] silent: " + error);
    }
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (AudioSystem* s = engine.GetSystem<AudioSystem>())
        return *s;
    return engine.AddSystem<AudioSystem>(
        engine, Resources::Of(engine).dataFolder(),
        engine.headless() ? AudioOutput::Silent : AudioOutput::Device);
}

// ---- Clips ------------------------------------------------------------------------------------

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view resourcePath) {
    // The key is the path without ".wav". Only successes are cached here, so a bad path is tried
    // and logged again on each call; FindClip does remember its misses.
    const std::string key(resourcePath);
    if (auto it = clips_.find(key); it != clips_.end())
        return it->second;
    const auto base = DataFolder::IsSafeResourcePath(key) ? folder_.FolderOf(key) : std::nullopt;
    if (!base) {
        Log::Error("[Audio] refused clip path '" + key +
                   "': it must be a relative path inside the data folder");
        return nullptr;
    }
    WavReadResult read = ReadWavFileShared(base->string() + ".wav");
    if (!read.ok()) {
        Log::Error("[Audio] " + read.error);
        return nullptr;
    }
    clips_.emplace(key, read.clip);
    return read.clip;
}

std::vector<std::shared_ptr<const AudioClip>> AudioSystem::LoadAllClips(
    std::string_view resourceFolder) {
    std::vector<std::shared_ptr<const AudioClip>> out;
    const auto dir = folder_.FolderOf(resourceFolder);
    if (!dir) {
        Log::Error("[Audio] refused clip folder '" + std::string(resourceFolder) +
                   "': it must be a relative path inside the data folder");
        return out;
    }
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(*dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".wav")
            names.push_back(entry.path().stem().string());
    if (ec) {
        Log::Warning("[Audio] no clip folder " + dir->string());
        return out;
    }
    // Directory order is unspecified; sorting makes the result the same on every machine.
    std::sort(names.begin(), names.end());
    // A file that fails to load is logged by LoadClip and left out, so the list can be shorter
    // than the folder.
    for (const std::string& name : names)
        if (auto clip = LoadClip(JoinPath(resourceFolder, name)))
            out.push_back(std::move(clip));
    return out;
}

// Clips given to AddClip come first and so hide a file of the same name; then come loaded files,
// then names known to be missing. Only a name in none of the three reaches the disk.
std::shared_ptr<const AudioClip> AudioSystem::FindClip(std::string_view name) {
    // A clip found before costs no allocation: sources look theirs up as they play.
    if (auto it = added_.find(name); it != added_.end())
        return it->second;
    JoinPathInto(pathScratch_, kClipFolder, name);
    if (auto it = clips_.find(pathScratch_); it != clips_.end())
        return it->second;
    if (missing_.contains(name))
        return nullptr;
    const std::string key(name);
    const std::string path = pathScratch_;
    std::shared_ptr<const AudioClip> clip;
    const auto base = DataFolder::IsSafeResourcePath(path) ? folder_.FolderOf(path) : std::nullopt;
    std::error_code ec;
    // Testing for the file first makes an absent clip a warning, while one that exists but cannot
    // be read is logged by LoadClip as an error.
    if (base && std::filesystem::exists(base->string() + ".wav", ec))
        clip = LoadClip(path);  // logs a broken file
    else
        Log::Warning("[Audio] no clip named '" + key + "' in " + std::string(kClipFolder));
    // Absent and broken files are both remembered, so a sound played often logs its problem once.
    if (!clip)
        missing_.insert(key);
    return clip;
}

// Replaces an earlier clip of that name for later lookups. A source that already holds data under
// the name keeps it, since Play looks up again only when the name differs.
void AudioSystem::AddClip(std::shared_ptr<const AudioClip> clip) {
    if (clip) {
        missing_.erase(clip->name);
        added_.insert_or_assign(clip->name, std::move(clip));
    }
}

// ---- Mixers -----------------------------------------------------------------------------------

AudioMixer* AudioSystem::LoadMixer(std::string_view resourcePath) {
    const std::string key(resourcePath);
    if (auto it = mixers_.find(key); it != mixers_.end())
        return it->second.get();
    std::unique_ptr<AudioMixer> mixer;
    std::string error;
    mixer = AudioMixer::FromContent(ReadContentFile(folder_, key), error);
    if (!mixer)
        Log::Error("[Audio] " + error);
    // Taken before the move below; the map owns the same object, so the pointer stays good. It is
    // null after a failure.
    AudioMixer* raw = mixer.get();
    mixers_.emplace(key, std::move(mixer));  // a failure is remembered too: logged once
    return raw;
}

AudioMixerGroup* AudioSystem::FindGroup(std::string_view name) {
    AudioMixer* mixer = LoadMixer(kDefaultMixer);
    if (!mixer)
        return nullptr;
    return mixer->FindFirstMatchingGroup(name);
}

// ---- Playback ---------------------------------------------------------------------------------

void AudioSystem::Track(AudioSource& source) {
    // The flag keeps a source on the list once; a second entry would advance its time twice per
    // step.
    if (source.voice_.tracked)
        return;
    source.voice_.tracked = true;
    tracked_.emplace_back(&source);
}

// Grows the list as sources wake, so that Track need not allocate during play. Growth at least
// doubles: the first source makes room for 32, and the 33rd asks for 64 if the capacity was
// exactly 32.
void AudioSystem::MakeRoomForSource() {
    ++sourcesWoken_;
    if (tracked_.capacity() < sourcesWoken_)
        tracked_.reserve(std::max<size_t>(2 * tracked_.capacity(), 32));
}

size_t AudioSystem::playingCount() const {
    size_t n = 0;
    for (const Ref<AudioSource>& r : tracked_)
        if (const AudioSource* s = r.get(); s && s->voice_.playing)
            ++n;
    return n;
}

void AudioSystem::SetPaused(bool paused) {
    if (paused_ == paused)
        return;
    paused_ = paused;
    // Marks just the sources playing at this moment. One started later in the pause has `held`
    // cleared by Play and is heard; unpausing clears the mark on all.
    for (const Ref<AudioSource>& r : tracked_)
        if (AudioSource* s = r.get())
            s->voice_.held = paused && s->voice_.playing;
}

void AudioSystem::Animate(float deltaTime) {
    // During a pause the sources that are not held run on unscaled time, so their sounds progress
    // even if scaled time stands still.
    const float unheld = paused_ ? engine_.unscaledDeltaTime() : deltaTime;
    // The list is compacted in place: survivors move down to `kept`, which never passes `i`, and
    // entries whose source is gone are skipped.
    size_t kept = 0;
    for (size_t i = 0; i < tracked_.size(); ++i) {
        AudioSource* s = tracked_[i].get();
        if (!s)
            continue;
        if (!paused_)
            s->voice_.held = false;
        // A source without clip data has no length to reach, so it stays playing until stopped.
        if (s->voice_.playing && s->clipData_ && !s->voice_.held) {
            const double length = s->clipData_->length();
            // A 0.5 s step at pitch 2 adds 1 s. Negative pitch counts as 0 and holds the position.
            s->voice_.time += static_cast<double>(unheld) * std::max(s->pitch, 0.0f);
            if (s->voice_.time + kEndTolerance >= length) {
                // Keeps the overshoot: a 2 s clip at 2.3 s continues at 0.3 s. An empty clip stops
                // even when looping, as fmod by 0 gives NaN.
                if (s->loop && length > 0)
                    s->voice_.time = std::fmod(s->voice_.time, length);
                else
                    s->Stop();
            }
        }
        if (!s->voice_.playing) {
            // Must be cleared when the entry is dropped, or Track would ignore the next Play.
            s->voice_.tracked = false;
            continue;
        }
        tracked_[kept++] = tracked_[i];
    }
    // Shrinking keeps the capacity, so the room made by MakeRoomForSource is not lost.
    tracked_.resize(kept);
}

// Appends to `out`, which must come in empty to describe a single moment.
void AudioSystem::BuildVoices(std::vector<Voice>& out) const {
    // The lists take turns between the game and the audio thread: each is given room for
    // every source there is, so none grows when more play at once than before.
    if (out.capacity() < tracked_.size())
        out.reserve(std::max(tracked_.size(), VoiceMixer::kMaxVoices));
    for (const Ref<AudioSource>& r : tracked_) {
        const AudioSource* s = r.get();
        if (!s || !s->voice_.playing || !s->clipData_)
            continue;
        const AudioClip& clip = *s->clipData_;
        const float groupGain = s->outputGroup_ ? s->outputGroup_->LinearGain() : 1.0f;
        Voice v;
        v.id = s->voice_.voiceId;
        // The voice shares ownership, so the samples outlive the source for as long as the voice
        // is kept.
        v.clip = s->clipData_;
        // Where the playing began, not where it is now: 0.5 s at 22050 Hz is frame 11025. A jump
        // by SetTime reaches the mixer as a new id with a new start.
        v.startFrame = s->voice_.startTime * clip.sampleRate;
        // Clip frames per second: pitch 2 at 22050 Hz gives 44100. A held voice stays on the list
        // at rate 0, so it keeps its id and place instead of vanishing.
        v.rate =
            s->voice_.held ? 0.0f : std::max(s->pitch, 0.0f) * static_cast<float>(clip.sampleRate);
        // Only the source's own volume is limited to 1; a group above 0 dB can still raise the
        // gain beyond it.
        v.gain = std::clamp(s->volume, 0.0f, 1.0f) * groupGain;
        v.loop = s->loop;
        out.push_back(std::move(v));
    }
}

VoiceMixer& AudioSystem::voiceMixer() {
    if (device_)
        return device_->mixer();
    // Made on first request, so a silent run that never asks for the mixer does not build one.
    if (!silentMixer_)
        silentMixer_ = std::make_unique<VoiceMixer>(kSilentRate, 2);
    return *silentMixer_;
}

void AudioSystem::PublishVoices() {
    BuildVoices(voices_);
    voiceMixer().Submit(voices_);
}

void AudioSystem::EndFrame() {
    // Without a device no voices are built at the end of a frame; PublishVoices called directly
    // still feeds the silent mixer.
    if (device_)
        PublishVoices();
}

}  // namespace sf
