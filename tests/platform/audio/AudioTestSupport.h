#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace audiotest {

inline sf::EngineSettings Deterministic() {
    sf::EngineSettings s;
    s.deterministic = true;
    return s;
}

/// A mono clip holding one level in every sample (the nearest 16-bit one).
inline std::shared_ptr<const sf::AudioClip> ConstantClip(std::string name, double seconds,
                                                         float level, int rate = 22050) {
    auto clip = std::make_shared<sf::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate;
    clip->samples.assign(static_cast<size_t>(seconds * rate + 0.5), sf::AudioClip::Quantize(level));
    return clip;
}

/// A mono clip whose sample i is i / 2048 (a ramp from 0, every level exact in a float), of at
/// most 2048 frames.
inline std::shared_ptr<const sf::AudioClip> RampClip(std::string name, int frames,
                                                     int rate = 22050) {
    auto clip = std::make_shared<sf::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate;
    for (int i = 0; i < frames; ++i)
        clip->samples.push_back(static_cast<int16_t>(16 * i));
    return clip;
}

}  // namespace audiotest
