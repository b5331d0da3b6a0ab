/*
 * Holds string constants only: a resource folder prefix that ends in a slash, and group and
 * parameter names that must match the mixer asset exactly.
 */
#pragma once

/// Names shared between the code and the mixer asset.
struct Define {
    static constexpr const char* AudioClipResourcePath = "AudioClips/";
    static constexpr const char* AudioMixerMasterGroupName = "Master";
    static constexpr const char* AudioMixerBGMGroupName = "BGM";
    static constexpr const char* AudioMixerEffectGroupName = "Effect";
    static constexpr const char* AudioMixerMasterVolume = "MasterVolume";
    static constexpr const char* AudioMixerBgmVolume = "BGMVolume";
    static constexpr const char* AudioMixerEffectVolume = "EffectVolume";
};
