#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace sf {

/// One playing of a source as the mixer sees it.
struct Voice {
    uint64_t id = 0;                        ///< a new id is a new playing (restart)
    std::shared_ptr<const AudioClip> clip;  ///< never null in a submitted list
    double startFrame = 0;                  ///< clip frame a voice new to the mixer starts at
    float rate = 0;                         ///< clip frames per second (pitch × clip rate)
    float gain = 1;                         ///< source volume × group gains
    bool loop = false;
};

/// Mixes voices into interleaved float output by resampling each clip at its rate; clips'
/// 16-bit samples become levels as they are read.
///
/// Threads: the main thread hands over the whole list of voices with Submit; the audio thread
/// calls Mix. They share only the pending list and a flag, behind a mutex held just long enough
/// to swap two vectors, so neither side ever waits on the other's work. The audio thread keeps
/// its own play cursors (matched to voices by id), so a voice keeps its place across
/// submissions, and it never frees clip data: the lists it is done with go back to the main
/// thread on the next Submit, which clears them there.
class VoiceMixer {
public:
    /// Voices beyond this many in one list are not heard.
    static constexpr size_t kMaxVoices = 128;

    VoiceMixer(int outputRate, int outputChannels);
    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;

    int outputRate() const { return outputRate_; }
    int outputChannels() const { return outputChannels_; }

    /// Main thread: the voices to sound from now on. `voices` is left empty (its capacity is
    /// kept, to be filled again next frame).
    void Submit(std::vector<Voice>& voices);
    /// Audio thread (or a test): writes `frames` frames of output, overwriting `out`.
    void Mix(float* out, int frames);
    /// Output frames mixed so far (any thread).
    uint64_t mixedFrames() const { return mixedFrames_.load(std::memory_order_relaxed); }

private:
    struct Cursor {
        uint64_t id = 0;
        double position = 0;  // clip frames
        bool done = false;
    };
    void TakePending();

    const int outputRate_;
    const int outputChannels_;

    std::mutex mutex_;
    std::vector<Voice> pending_;  // guarded by mutex_
    bool fresh_ = false;          // guarded by mutex_

    // Audio thread only.
    std::vector<Voice> current_;
    std::array<Cursor, kMaxVoices> cursors_{};
    std::array<Cursor, kMaxVoices> scratch_{};
    size_t cursorCount_ = 0;
    std::atomic<uint64_t> mixedFrames_{0};
};

}  // namespace sf
