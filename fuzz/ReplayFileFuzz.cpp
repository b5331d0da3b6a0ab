// The replay file reader: any bytes are refused or read without a crash, a hang, a leak or an
// allocation beyond the limits of a match, and what reads back writes out as a file that reads
// back to the same replay. Each input is also
// tried with its checksum made right, so the fuzzer gets past it to the fields behind.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/replay/Replay.h"
#include "app/replay/ReplayFile.h"
#include "platform/core/Hash.h"

namespace {

bool Same(const Replay& a, const Replay& b) {
    return a.stage == b.stage && a.seed == b.seed && a.model == b.model &&
           a.entryTime == b.entryTime && a.entryUnscaledTime == b.entryUnscaledTime &&
           a.entryFrame == b.entryFrame && a.contentHash == b.contentHash &&
           a.content == b.content && a.frames == b.frames && a.pointers == b.pointers &&
           a.outcome == b.outcome && a.raceTime == b.raceTime && a.track == b.track &&
           a.stateHash == b.stateHash;
}

void Check(std::string_view bytes) {
    Replay replay;
    std::string error;
    if (DecodeReplay(bytes, replay, error) != ReplayError::None) {
        if (error.empty())
            std::abort();  // every refusal says why
        return;
    }
    Replay again;
    if (DecodeReplay(EncodeReplay(replay), again, error) != ReplayError::None ||
        !Same(replay, again))
        std::abort();
    // What a ghost reads: the same but the frames and their pointer events.
    Replay track;
    if (DecodeReplay(bytes, track, error, ReplayParts::Track) != ReplayError::None ||
        !track.frames.empty() || !track.pointers.empty() || track.track != replay.track ||
        track.outcome != replay.outcome || track.stateHash != replay.stateHash)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    if (size >= 8) {
        std::string signed_(bytes.substr(0, size - 8));
        const uint64_t sum = sf::HashBytes(signed_);
        for (int i = 0; i < 8; ++i)
            signed_.push_back(static_cast<char>((sum >> (8 * i)) & 0xff));
        Check(signed_);
    }
    return 0;
}
