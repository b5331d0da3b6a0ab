/*
 * Binds the content-file keys of an audio source to the members that hold their values, once the
 * mixer's own types have been registered in the same registry.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {

void RegisterAudioTypes(TypeRegistry& registry) {
    RegisterAudioMixerTypes(registry);
    registry.Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("pitch", &AudioSource::pitch)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("dopplerLevel", &AudioSource::dopplerLevel)
        .Field("output", &AudioSource::output);
}

}  // namespace sf
