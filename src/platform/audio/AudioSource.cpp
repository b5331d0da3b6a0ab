/*
 * Holds one emitter's playback state and gives each playing a fresh voice id. Play resolves the
 * clip and group names, resets the position and hands the source to the AudioSystem, which moves
 * the time on and ends the playing; Stop only changes the state here, and the system drops the
 * source from its list on its next Animate.
 */
#include "platform/audio/AudioSource.h"

#include <atomic>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace sf {
namespace {
// Shared by all sources. Counting starts at 1 because 0 is the id of a source that has never
// played.
std::atomic<uint64_t> nextVoiceId{1};
}

void AudioSource::Awake() {
    // Does not create the audio system; Play does that through Of when there is none.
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
    voice_.time = voice_.startTime = 0;
    voice_.playing = true;
    voice_.held = false;  // a playing begun during a pause is heard
    ++voice_.playCount;
    voice_.voiceId = nextVoiceId.fetch_add(1, std::memory_order_relaxed);
    system.Track(*this);
}

void AudioSource::Stop() {
    voice_.playing = false;
    voice_.time = 0;
}

void AudioSource::SetTime(double seconds) {
    const double length = clipData_ ? clipData_->length() : 0.0;
    // Without clip data the length is unknown, so only the lower bound applies.
    voice_.time = seconds < 0 ? 0 : (clipData_ && seconds > length ? length : seconds);
    if (voice_.playing) {  // the mixer starts a voice it has not seen at its start time
        voice_.startTime = voice_.time;
        voice_.voiceId = nextVoiceId.fetch_add(1, std::memory_order_relaxed);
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
