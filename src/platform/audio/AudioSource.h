#pragma once
#include <string>

#include "platform/core/Component.h"

namespace sf {

/// A sound emitter on a node: which clip, at what pitch and volume, whether it loops.
///
/// Without an audio device this only keeps the playback state, so headless runs behave the same
/// as windowed ones from the game's point of view. A clip that does not loop plays until it is
/// stopped, since clip lengths are not known here.
class AudioSource : public Component {
public:
    SF_COMPONENT(AudioSource)

    std::string clip;    ///< clip name
    float pitch = 1.0f;  ///< playback speed factor
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    void Awake() override {
        if (playOnAwake)
            Play();
    }
    /// Starts the clip from its beginning.
    void Play() {
        playing_ = true;
        ++playCount_;
    }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    /// How many times Play was called.
    int playCount() const { return playCount_; }

private:
    bool playing_ = false;
    int playCount_ = 0;
};

}  // namespace sf
