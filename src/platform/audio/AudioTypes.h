#pragma once

namespace sf {

class TypeRegistry;

/// Registers the audio source for content files:
///
///   {"type": "AudioSource", "clip": "bgm_lobby", "pitch": 1, "volume": 1, "loop": true,
///    "playOnAwake": true, "dopplerLevel": 1, "output": "BGM"}
///
/// `clip` names a file under AudioClips/ without extension; `output` names a group of the
/// default mixer (MasterMixer).
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace sf
