#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace sf {
class AudioMixerGroup;
class AudioSource;
class Engine;
class Node;
}  // namespace sf

/// The pool of reusable audio sources behind the sound player: a persistent scene object named
/// "AudioSourceContainer" carrying every source of the pool.
class AudioSourceContainer {
public:
    /// On the calling thread's current engine.
    explicit AudioSourceContainer(int preloadCount);
    AudioSourceContainer(sf::Engine& engine, int preloadCount);
    /// Destroys the carrier (at the end of the frame) with every source on it.
    ~AudioSourceContainer();
    AudioSourceContainer(const AudioSourceContainer&) = delete;
    AudioSourceContainer& operator=(const AudioSourceContainer&) = delete;

    /// A free pooled source routed to `group` and reset; a new source outside the pool when
    /// every pooled one is busy; none when `group` is none.
    sf::AudioSource* Get(sf::AudioMixerGroup* group);
    /// How many pooled sources are playing the clip `name`; `first` is the first of them in
    /// pool order (null when none).
    int ClipCount(std::string_view name, sf::AudioSource*& first) const;
    /// Stops and resets every pooled source.
    void InitializeAll();

    std::vector<sf::Ref<sf::AudioSource>> audioSources;  ///< the pool, in creation order
    sf::Ref<sf::Node> audioSourceGameObject;             ///< the carrier

private:
    static void Reset(sf::AudioSource& source);
    /// Sources made when the pool was full, destroyed once they have played.
    void ReclaimExtras();

    sf::Engine* engine;
    std::vector<sf::Ref<sf::AudioSource>> extraSources;
};
