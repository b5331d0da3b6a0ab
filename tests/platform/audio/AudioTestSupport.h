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

/// A mono clip holding one value in every sample.
inline std::shared_ptr<const sf::AudioClip> ConstantClip(std::string name, double seconds,
                                                         float value, int rate = 22050) {
    auto clip = std::make_shared<sf::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate;
    clip->samples.assign(static_cast<size_t>(seconds * rate + 0.5), value);
    return clip;
}

/// A mono clip whose sample i is i / frames (a ramp from 0 towards 1).
inline std::shared_ptr<const sf::AudioClip> RampClip(std::string name, int frames,
                                                     int rate = 22050) {
    auto clip = std::make_shared<sf::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate;
    for (int i = 0; i < frames; ++i)
        clip->samples.push_back(static_cast<float>(i) / frames);
    return clip;
}

}  // namespace audiotest
