#include "platform/audio/AudioSource.h"

#include <atomic>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace sf {
namespace {
std::atomic<uint64_t> nextVoiceId{1};
}

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      pitch(other.pitch),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      dopplerLevel(other.dopplerLevel),
      output(other.output),
      clipData_(other.clipData_),
      outputGroup_(other.outputGroup_) {}

void AudioSource::Awake() {
    if (AudioSystem* system = engine().GetSystem<AudioSystem>())
        system->MakeRoomForSource();
}

void AudioSource::OnEnable() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    AudioSystem& system = AudioSystem::Of(engine());
    if (clip.empty())
        clipData_.reset();
    else if (!clipData_ || clipData_->name != clip)
        clipData_ = system.FindClip(clip);
    if (output.empty())
        outputGroup_ = nullptr;
    else if (!outputGroup_ || outputGroup_->name() != output)
        outputGroup_ = system.FindGroup(output);
    time_ = startTime_ = 0;
    playing_ = true;
    held_ = false;  // a playing begun during a pause is heard
    ++playCount_;
    voiceId_ = nextVoiceId.fetch_add(1, std::memory_order_relaxed);
    system.Track(*this);
}

void AudioSource::Stop() {
    playing_ = false;
    time_ = 0;
}

void AudioSource::SetTime(double seconds) {
    const double length = clipData_ ? clipData_->length() : 0.0;
    time_ = seconds < 0 ? 0 : (clipData_ && seconds > length ? length : seconds);
    if (playing_) {  // the mixer starts a voice it has not seen at its start time
        startTime_ = time_;
        voiceId_ = nextVoiceId.fetch_add(1, std::memory_order_relaxed);
    }
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> data) {
    if (data)
        clip = data->name;  // assigned into the room the string has
    else
        clip.clear();
    clipData_ = std::move(data);
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    outputGroup_ = group;
    output = group ? group->name() : std::string();
}

}  // namespace sf
