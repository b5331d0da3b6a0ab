/*
 * Turns the latest submitted list of voices into interleaved samples. Submit swaps a list into the
 * pending slot; Mix first swaps a fresh one out, carries play positions over by voice id, then
 * adds the audible voices into a zeroed buffer and clamps the sum. The cursor at an index belongs
 * to the voice at the same index of the current list, and both the carrying over and the mixing
 * rely on that.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace sf {

VoiceMixer::VoiceMixer(int outputRate, int outputChannels)
    : outputRate_(outputRate > 0 ? outputRate : 44100),
      outputChannels_(std::clamp(outputChannels, 1, 2)) {}

void VoiceMixer::Submit(std::vector<Voice>& voices) {
    {
        std::lock_guard lock(mutex_);
        // A list not yet taken is replaced, so only the newest counts; the caller gets back either
        // that one or the list the mixer last finished with.
        pending_.swap(voices);
        fresh_ = true;
    }
    voices.clear();  // drops the clips of a list the audio thread is done with, on this thread
}

void VoiceMixer::TakePending() {
    {
        std::lock_guard lock(mutex_);
        if (!fresh_)
            return;
        current_.swap(pending_);
        fresh_ = false;
    }
    // Keep the cursors of voices that go on; new ones start where the game says.
    const size_t n = std::min(current_.size(), kMaxVoices);
    for (size_t i = 0; i < n; ++i) {
        const Voice& v = current_[i];
        Cursor c{v.id, v.startFrame, false};
        // A carried cursor keeps its done flag too, so a finished one-shot that is still in the
        // list stays silent until it comes with a new id.
        for (size_t j = 0; j < cursorCount_; ++j)
            if (cursors_[j].id == v.id) {
                c = cursors_[j];
                break;
            }
        // Built aside because cursors_ is still being searched, and the new list may be in another
        // order.
        scratch_[i] = c;
    }
    cursors_.swap(scratch_);
    cursorCount_ = n;
}

void VoiceMixer::Mix(float* out, int frames) {
    if (frames <= 0)
        return;
    TakePending();
    const size_t width = static_cast<size_t>(outputChannels_);
    std::fill(out, out + static_cast<size_t>(frames) * width, 0.0f);

    for (size_t i = 0; i < cursorCount_; ++i) {
        const Voice& v = current_[i];
        Cursor& c = cursors_[i];
        const AudioClip* clip = v.clip.get();
        if (c.done || !clip || v.gain <= 0.0f || v.rate <= 0.0f)
            continue;
        const size_t clipFrames = clip->frameCount();
        if (clipFrames == 0) {
            c.done = true;
            continue;
        }
        const double length = static_cast<double>(clipFrames);
        // Clip frames per output frame: a rate of 22050 into 44100 gives 0.5, so from a whole
        // position every second output frame falls halfway between two clip frames.
        const double step = static_cast<double>(v.rate) / outputRate_;
        const int16_t* s = clip->samples.data();
        constexpr float scale = AudioClip::kSampleScale;
        const bool stereo = clip->channels == 2;
        double pos = c.position;
        for (int f = 0; f < frames; ++f) {
            if (pos >= length) {
                if (!v.loop) {
                    c.done = true;
                    break;
                }
                // Keeps the overshoot so loops stay in time: 100.5 in a 100-frame clip becomes
                // 0.5.
                pos = std::fmod(pos, length);
            }
            // Linear interpolation between this frame and the next (the first again when
            // looping, the last held at the end).
            const size_t a = static_cast<size_t>(pos);
            const size_t b = a + 1 < clipFrames ? a + 1 : (v.loop ? 0 : a);
            const float t = static_cast<float>(pos - static_cast<double>(a));
            float left, right;
            if (stereo) {
                const float la = s[2 * a] * scale, lb = s[2 * b] * scale;
                const float ra = s[2 * a + 1] * scale, rb = s[2 * b + 1] * scale;
                left = la + (lb - la) * t;
                right = ra + (rb - ra) * t;
            } else {
                const float sa = s[a] * scale, sb = s[b] * scale;
                left = right = sa + (sb - sa) * t;
            }
            float* o = out + static_cast<size_t>(f) * width;
            if (width == 2) {
                o[0] += left * v.gain;
                o[1] += right * v.gain;
            } else {
                o[0] += 0.5f * (left + right) * v.gain;
            }
            pos += step;
        }
        c.position = pos;
    }
    for (size_t i = 0; i < static_cast<size_t>(frames) * width; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    mixedFrames_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

}  // namespace sf
