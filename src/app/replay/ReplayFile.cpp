/*
 * Packs a recorded match into a compact byte string and reads it back, checking each part as it
 * goes. The bytes run: magic, version, match header, content list, frames, result, track, state
 * hash, then a checksum over everything before it. EncodeReplay and DecodeReplay walk this order
 * field by field, so a change to one needs the same change in the other. LoadReplay reads a file
 * through ReadReplayFile and DecodeReplay, then compares the content files through
 * CheckReplayContent; CheckReplayLength is a separate call, as it needs the stage's time limit.
 */
#include "app/replay/ReplayFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Hash.h"
#include "platform/resources/DataFolder.h"
#include "platform/services/DurableFile.h"

namespace {

// Four bytes with no terminator, so its length has to come from sizeof.
constexpr char kMagic[4] = {'S', 'F', 'R', 'P'};
constexpr size_t kChecksumSize = 8;
/// Magic and version: what any version of the format starts with.
constexpr size_t kPreambleSize = sizeof kMagic + 2;
/// Flag bits of an encoded frame: which fields differ from the frame before, and whether
/// pointer events follow.
constexpr uint8_t kDeltaTimeChanged = 1 << 0;
// Axis a uses kAxisChanged << a, so the two axes take bits 1 and 2; a third would land on
// kButtonsChanged.
constexpr uint8_t kAxisChanged = 1 << 1;  // two bits, one per axis
constexpr uint8_t kButtonsChanged = 1 << 3;
constexpr uint8_t kScreenChanged = 1 << 4;
constexpr uint8_t kPointers = 1 << 5;
// A bit outside these six makes DecodeReplay refuse the frame, so a new flag has to widen the mask
// as well.
constexpr uint8_t kFrameFlagMask = (1 << 6) - 1;
/// The last sf::PointerPhase (Cancel).
constexpr uint8_t kLastPointerPhase = 3;
/// Bytes of one encoded pointer event.
constexpr size_t kPointerSize = 1 + 4 + 4 + 4;
/// Longest frame a replay may hold, seconds: the engine never steps more than a third.
constexpr float kMaxDeltaTime = 1.0f;
/// Room made for pointer events before they are read, at most; beyond it the vector grows as
/// they come (each takes bytes of the file).
constexpr size_t kPointerRoom = 4096;
/// The largest file read as a replay: hours of play at a high refresh rate.
constexpr size_t kMaxFileSize = size_t{64} << 20;
/// The highest single model flag (ModelDatabase::ModelType::Swordman3).
constexpr int32_t kLastModel = 1 << 14;
/// Bytes of one encoded pose of the runner's track.
constexpr size_t kPoseSize = 5 * 4;

// Appends values to one growing string, lowest byte first whatever the machine's own byte order,
// which is what Reader expects.
class Writer {
public:
    template <class T>
    void Put(T value) {
        // Floating-point values go out as their bit pattern, so -0 keeps its sign and nothing is
        // rounded.
        if constexpr (std::is_same_v<T, float>) {
            Put(std::bit_cast<uint32_t>(value));
        } else if constexpr (std::is_same_v<T, double>) {
            Put(std::bit_cast<uint64_t>(value));
        } else {
            using U = std::make_unsigned_t<T>;
            // Shifted as unsigned, so a negative value is written by its two's complement bytes:
            // int32_t -1 goes out as FF FF FF FF, and uint16_t 0x0102 as 02 01.
            const U u = static_cast<U>(value);
            for (size_t i = 0; i < sizeof(T); ++i)
                bytes_.push_back(static_cast<char>(static_cast<unsigned char>(u >> (8 * i))));
        }
    }
    // The length goes first, in two bytes, and no terminator follows; GetText depends on that.
    // PutBytes writes no length, so its reader must know the size.
    void PutText(std::string_view text) {
        Put(static_cast<uint16_t>(text.size()));
        bytes_.append(text);
    }
    void PutBytes(std::string_view bytes) { bytes_.append(bytes); }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

/// Reads little-endian values; a read past the end fails and leaves the reader failed.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    // On failure `out` keeps the value it had, so a count that starts at 0 still reads 0 in an
    // error message.
    template <class T>
    bool Get(T& out) {
        if constexpr (std::is_floating_point_v<T>) {
            using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
            Bits bits = 0;
            if (!Get(bits))
                return false;
            out = std::bit_cast<T>(bits);
            return true;
        } else {
            // pos_ never passes the end, so this subtraction cannot wrap below zero.
            if (bytes_.size() - pos_ < sizeof(T))
                return Fail();
            using U = std::make_unsigned_t<T>;
            U u = 0;
            // Each byte goes through unsigned char first, or one of 0x80 and above would be
            // sign-extended over the higher bytes. It is widened to U before the shift because the
            // upper bytes of a 64-bit value are shifted by 32 and more.
            for (size_t i = 0; i < sizeof(T); ++i)
                u |= static_cast<U>(static_cast<U>(static_cast<unsigned char>(bytes_[pos_ + i]))
                                    << (8 * i));
            pos_ += sizeof(T);
            out = static_cast<T>(u);
            return true;
        }
    }
    bool GetText(std::string& out) {
        uint16_t size = 0;
        if (!Get(size) || bytes_.size() - pos_ < size)
            return Fail();
        out.assign(bytes_.substr(pos_, size));
        pos_ += size;
        return true;
    }
    size_t remaining() const { return bytes_.size() - pos_; }

private:
    // Moving to the end makes remaining() 0, so each later Get fails too and a caller may test a
    // whole chain of reads at once.
    bool Fail() {
        pos_ = bytes_.size();
        return false;
    }

    // A view, not a copy: the bytes must outlive the reader.
    std::string_view bytes_;
    size_t pos_ = 0;
};

bool ValidAxis(float v) {
    return std::isfinite(v) && v >= -1.0f && v <= 1.0f;
}

bool ValidTime(double t) {
    return std::isfinite(t) && t >= 0.0;
}

// Exactly one bit, no higher than 1 << 14: 4 passes, while 0 and 6 (two bits) do not. The test for
// a positive value also keeps out the lowest int32_t, which has a single bit once cast to
// unsigned.
bool ValidModel(int32_t model) {
    return model > 0 && model <= kLastModel && std::has_single_bit(static_cast<uint32_t>(model));
}

// Sets the message and hands back the code, so a check in DecodeReplay can fail in one return
// statement.
ReplayError Damaged(std::string& error, const std::string& why) {
    error = "damaged replay (" + why + ")";
    return ReplayError::Damaged;
}

}  // namespace

// DecodeReplay recomputes this over the list as stored, so the list must not be reordered between
// taking the digest and encoding.
uint64_t ContentDigest(const std::vector<sf::ContentFileHash>& files) {
    sf::Hasher h;
    for (const sf::ContentFileHash& f : files)
        h.AddField(f.path).AddValue(f.hash);
    return h.value();
}

// Values are written as they stand; the range checks are all in DecodeReplay, which refuses, for
// example, an axis of 1.5.
std::string EncodeReplay(const Replay& replay) {
    Writer w;
    w.PutBytes(std::string_view(kMagic, sizeof kMagic));
    w.Put(Replay::kFormatVersion);
    w.Put(replay.stage);
    w.Put(replay.seed);
    w.Put(replay.model);
    w.Put(replay.entryTime);
    w.Put(replay.entryUnscaledTime);
    w.Put(replay.entryFrame);
    w.Put(replay.contentHash);
    w.Put(static_cast<uint16_t>(replay.content.size()));
    for (const sf::ContentFileHash& file : replay.content) {
        w.PutText(file.path);
        w.Put(file.hash);
    }
    w.Put(static_cast<uint32_t>(replay.frames.size()));
    // Compared bit for bit: -0 and 0 are different inputs to the game.
    const auto differs = [](float a, float b) {
        return std::bit_cast<uint32_t>(a) != std::bit_cast<uint32_t>(b);
    };
    // The first frame is compared with a default one, and the decoder starts from the same. A
    // first frame of 0.016 s with the horizontal axis at 1 gets flags 1 | 2 = 3 and takes 1 + 4 +
    // 4 = 9 bytes; an identical second frame gets flags 0 and takes a single byte.
    ReplayFrame previous;
    size_t pointer = 0;
    for (const ReplayFrame& frame : replay.frames) {
        // Capped at the events that are left, so a pointerCount too large for the list reads
        // nothing past its end: with 3 left and a count of 5, 3 are written.
        const size_t count = std::min<size_t>(frame.pointerCount, replay.pointers.size() - pointer);
        uint8_t flags = 0;
        if (differs(frame.deltaTime, previous.deltaTime))
            flags |= kDeltaTimeChanged;
        for (int a = 0; a < ReplayFrame::kAxisCount; ++a)
            if (differs(frame.axes[a], previous.axes[a]))
                flags |= static_cast<uint8_t>(kAxisChanged << a);
        if (frame.buttons != previous.buttons)
            flags |= kButtonsChanged;
        if (frame.screenWidth != previous.screenWidth ||
            frame.screenHeight != previous.screenHeight)
            flags |= kScreenChanged;
        if (count > 0)
            flags |= kPointers;
        // The fields follow in the order the decoder takes them: frame time, axes, buttons,
        // screen, pointer events.
        w.Put(flags);
        if (flags & kDeltaTimeChanged)
            w.Put(frame.deltaTime);
        for (int a = 0; a < ReplayFrame::kAxisCount; ++a)
            if (flags & (kAxisChanged << a))
                w.Put(frame.axes[a]);
        if (flags & kButtonsChanged)
            w.Put(frame.buttons);
        if (flags & kScreenChanged) {
            w.Put(frame.screenWidth);
            w.Put(frame.screenHeight);
        }
        if (flags & kPointers) {
            w.Put(static_cast<uint16_t>(count));
            for (size_t i = 0; i < count; ++i) {
                const ReplayPointer& p = replay.pointers[pointer++];
                w.Put(p.phase);
                w.Put(p.id);
                w.Put(p.x);
                w.Put(p.y);
            }
        }
        previous = frame;
    }
    w.Put(static_cast<uint8_t>(replay.outcome));
    w.Put(replay.raceTime);
    w.Put(static_cast<uint32_t>(replay.track.size()));
    for (const ReplayPose& pose : replay.track) {
        w.Put(pose.time);
        w.Put(pose.x);
        w.Put(pose.y);
        w.Put(pose.z);
        w.Put(pose.heading);
    }
    w.Put(replay.stateHash);
    // The argument is worked out before Put appends anything, so the hash covers all the bytes so
    // far and not itself.
    w.Put(sf::HashBytes(w.bytes()));
    // bytes() returns a reference, so without the move the whole string would be copied.
    return std::move(w.bytes());
}

// `finished` is tested first, so the other two count for nothing while a match is open, and a win
// outranks `burnt`. A finished match that was neither won nor burnt was lost to the clock.
ReplayOutcome OutcomeOf(bool finished, bool won, bool burnt) {
    if (!finished)
        return ReplayOutcome::Unfinished;
    if (won)
        return ReplayOutcome::Won;
    return burnt ? ReplayOutcome::Burnt : ReplayOutcome::OutOfTime;
}

const char* Describe(ReplayOutcome outcome) {
    switch (outcome) {
        case ReplayOutcome::Unfinished:
            return "unfinished";
        case ReplayOutcome::Won:
            return "won";
        case ReplayOutcome::Burnt:
            return "lost burnt";
        case ReplayOutcome::OutOfTime:
            return "lost out of time";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new outcome is not handled above.
    return "?";
}

// DecodeReplay holds a replay to the limits of the longest stage; this holds it to those of its
// own. A stage of 60 s allows 90 s of frames and 90 * 1000 + 16 = 90016 of them. It goes by
// `frames`, so the replay must have been decoded with ReplayParts::Whole: an empty list passes.
// `error` is written only on failure.
bool CheckReplayLength(const Replay& replay, double stageSeconds, std::string& error) {
    const ReplayLimits limits = ReplayLimits::ForStage(stageSeconds);
    double seconds = 0;
    for (const ReplayFrame& frame : replay.frames)
        seconds += frame.deltaTime;
    if (replay.frames.size() <= limits.maxFrames() && seconds <= limits.maxSeconds)
        return true;
    char played[32];
    std::snprintf(played, sizeof played, "%.1f", seconds);
    error = "damaged replay (" + std::to_string(replay.frames.size()) + " frames, " + played +
            " s: longer than a match of stage " + std::to_string(replay.stage) + " can be)";
    return false;
}

// `out` is untouched until the checksum has matched and is then filled as the reading goes, so
// after a later error it holds part of a replay and must not be used. The frames are checked in
// full whatever `parts` says; with anything but Whole they are not stored, and `frames` and
// `pointers` stay empty.
ReplayError DecodeReplay(std::string_view bytes, Replay& out, std::string& error,
                         ReplayParts parts) {
    if (bytes.size() < kPreambleSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a replay file";
        return ReplayError::NotAReplay;
    }
    Reader preamble(bytes.substr(sizeof kMagic));
    uint16_t version = 0;
    preamble.Get(version);
    // Tested before the checksum, so a file in another version is reported as that and not as
    // damaged, and nothing past the version is assumed about its layout.
    if (version != Replay::kFormatVersion) {
        error = "recorded in replay format version " + std::to_string(version) +
                "; this game plays version " + std::to_string(Replay::kFormatVersion);
        return ReplayError::OtherVersion;
    }
    // The checksum first: nothing of a cut or altered file is believed.
    if (bytes.size() < kPreambleSize + kChecksumSize)
        return Damaged(error, "truncated");
    // Everything but the last 8 bytes, magic and version included, just as EncodeReplay hashed it.
    const std::string_view body = bytes.substr(0, bytes.size() - kChecksumSize);
    uint64_t checksum = 0;
    Reader(bytes.substr(body.size())).Get(checksum);
    if (checksum != sf::HashBytes(body))
        return Damaged(error, "truncated or altered: the checksum does not match");

    // Reads from the body, not from `bytes`: the checksum cannot be taken for a field, and nothing
    // remaining at the end means that all of it was used.
    Reader r(body.substr(kPreambleSize));
    out = Replay{};
    uint16_t fileCount = 0;
    if (!r.Get(out.stage) || !r.Get(out.seed) || !r.Get(out.model) || !r.Get(out.entryTime) ||
        !r.Get(out.entryUnscaledTime) || !r.Get(out.entryFrame) || !r.Get(out.contentHash) ||
        !r.Get(fileCount))
        return Damaged(error, "header cut short");
    // A matching checksum shows only that the bytes are the ones written; whether the values make
    // sense is tested from here on.
    if (out.stage < 1)
        return Damaged(error, "stage " + std::to_string(out.stage));
    if (!ValidModel(out.model))
        return Damaged(error, "model " + std::to_string(out.model));
    if (!ValidTime(out.entryTime) || !ValidTime(out.entryUnscaledTime))
        return Damaged(error, "clock at the start");
    // Every match reads content: a replay that names none could be checked against nothing.
    if (fileCount == 0)
        return Damaged(error, "no content files");
    out.content.resize(fileCount);
    for (sf::ContentFileHash& file : out.content) {
        if (!r.GetText(file.path) || !r.Get(file.hash))
            return Damaged(error, "content list cut short");
        // The paths are opened when the replay is checked: none may leave the content folder.
        if (!sf::DataFolder::IsSafeResourcePath(file.path))
            return Damaged(error, "content path '" + file.path + "'");
    }
    if (ContentDigest(out.content) != out.contentHash)
        return Damaged(error, "the content list does not match its hash");

    // Nothing is made room for beyond what a match of the longest stage can hold.
    const ReplayLimits limits;
    uint32_t frameCount = 0;
    // Tested before the reserve below, which trusts the count. The longest stage allows 3630 *
    // 1000 + 16 = 3630016 frames.
    if (!r.Get(frameCount) || frameCount > r.remaining() ||  // a frame takes a byte at least
        frameCount > limits.maxFrames())
        return Damaged(error, "frame count " + std::to_string(frameCount));
    const bool keep = parts == ReplayParts::Whole;
    if (keep) {
        out.frames.reserve(frameCount);
        out.pointers.reserve(std::min<size_t>(frameCount, kPointerRoom));
    }
    double seconds = 0;
    uint32_t stillFrames = 0;
    ReplayFrame previous;
    ReplayPointer pointer;
    for (uint32_t i = 0; i < frameCount; ++i) {
        // Starts as a copy of the frame before, so a field whose flag is not set carries over. The
        // pointer count is the exception: it belongs to one frame alone and goes back to 0.
        ReplayFrame frame = previous;
        frame.pointerCount = 0;
        uint8_t flags = 0;
        bool ok = r.Get(flags) && (flags & ~kFrameFlagMask) == 0;
        if (ok && (flags & kDeltaTimeChanged))
            ok = r.Get(frame.deltaTime);
        for (int a = 0; ok && a < ReplayFrame::kAxisCount; ++a)
            if (flags & (kAxisChanged << a))
                ok = r.Get(frame.axes[a]);
        if (ok && (flags & kButtonsChanged))
            ok = r.Get(frame.buttons);
        if (ok && (flags & kScreenChanged))
            ok = r.Get(frame.screenWidth) && r.Get(frame.screenHeight);
        const auto where = [i] { return "frame " + std::to_string(i + 1); };
        if (ok && (flags & kPointers)) {
            // A count of 0 is refused, as EncodeReplay sets the flag only when events follow. The
            // division makes sure that all the 13-byte events fit in what is left before the loop
            // stores one.
            ok = r.Get(frame.pointerCount) && frame.pointerCount > 0 &&
                 frame.pointerCount <= r.remaining() / kPointerSize;
            for (uint16_t k = 0; ok && k < frame.pointerCount; ++k) {
                // When the frames are not kept, the events all go through one scratch variable:
                // they still have to be read to reach the next frame, and are still checked.
                ReplayPointer& p = keep ? out.pointers.emplace_back() : pointer;
                ok = r.Get(p.phase) && r.Get(p.id) && r.Get(p.x) && r.Get(p.y);
                if (ok &&
                    (p.phase > kLastPointerPhase || !std::isfinite(p.x) || !std::isfinite(p.y)))
                    return Damaged(error, where() + ": pointer");
            }
        }
        if (!ok)
            return Damaged(error, where() + " cut short or of an unknown kind");
        if (!std::isfinite(frame.deltaTime) || frame.deltaTime < 0.0f ||
            frame.deltaTime > kMaxDeltaTime)
            return Damaged(error, where() + ": frame time");
        // Frames of 0 s add nothing to `seconds`, so the time limit alone would not bound a run of
        // them. Sixteen in a row pass and the seventeenth is refused; a frame of any other length
        // starts the count again.
        stillFrames = frame.deltaTime == 0.0f ? stillFrames + 1 : 0;
        if (stillFrames > ReplayLimits::kMaxStillFrames)
            return Damaged(error, where() + ": more than " +
                                      std::to_string(ReplayLimits::kMaxStillFrames) +
                                      " frames of 0 s in a row");
        seconds += frame.deltaTime;
        if (seconds > limits.maxSeconds)
            return Damaged(error, where() + ": longer than a match can be");
        for (float v : frame.axes)
            if (!ValidAxis(v))
                return Damaged(error, where() + ": axis value");
        if (frame.buttons & ~ReplayFrame::kButtonMask)
            return Damaged(error, where() + ": buttons");
        if (keep)
            out.frames.push_back(frame);
        // Set whether or not frames are kept, since the next one is decoded against it.
        previous = frame;
    }
    uint8_t outcome = 0;
    // The byte is range-checked before it is cast to the enum below.
    if (!r.Get(outcome) || outcome > static_cast<uint8_t>(ReplayOutcome::OutOfTime) ||
        !r.Get(out.raceTime) || !ValidTime(out.raceTime))
        return Damaged(error, "result");
    out.outcome = static_cast<ReplayOutcome>(outcome);
    if (out.outcome == ReplayOutcome::Unfinished && out.raceTime != 0.0f)
        return Damaged(error, "race time of an unfinished match");
    // The track may hold two poses a frame and one more, so 100 frames allow 201.
    uint32_t poseCount = 0;
    // A pose at the end of a frame, and the one before it when the runner sets off again.
    if (!r.Get(poseCount) || poseCount > r.remaining() / kPoseSize ||
        poseCount > 2 * uint64_t{frameCount} + 1)
        return Damaged(error, "track length");
    out.track.resize(poseCount);
    for (uint32_t i = 0; i < poseCount; ++i) {
        ReplayPose& pose = out.track[i];
        // These results can go unchecked: the count was tested against the bytes left, at 20 a
        // pose.
        r.Get(pose.time);
        r.Get(pose.x);
        r.Get(pose.y);
        r.Get(pose.z);
        r.Get(pose.heading);
        // In time order, within the race; the runner somewhere, facing a real way.
        const bool inOrder = i == 0 || pose.time >= out.track[i - 1].time;
        // An unfinished match has a raceTime of 0, which would rule out every pose after the start
        // signal, so the bound applies only to a finished one.
        const bool inRace = out.outcome == ReplayOutcome::Unfinished || pose.time <= out.raceTime;
        // The heading tests are negated comparisons so that NaN, for which both comparisons are
        // false, is refused too. Two poses may share the same time.
        if (!ValidTime(pose.time) || !inOrder || !inRace || !std::isfinite(pose.x) ||
            !std::isfinite(pose.y) || !std::isfinite(pose.z) || !(pose.heading >= -180.0f) ||
            !(pose.heading <= 180.0f))
            return Damaged(error, "track pose " + std::to_string(i + 1));
    }
    if (!r.Get(out.stateHash))
        return Damaged(error, "result");
    // Leftover bytes mean the fields were not laid out as they were read here, even if each one
    // passed.
    if (r.remaining() != 0)
        return Damaged(error, "bytes after the result");
    return ReplayError::None;
}

bool WriteReplayFile(const std::filesystem::path& file, const Replay& replay, std::string& error) {
    return sf::durable::Replace(file, EncodeReplay(replay), error);
}

// Tells a file that could not be read (Unreadable) from one whose bytes are no good. One over 64
// MB counts as NotAReplay without being decoded.
ReplayError ReadReplayFile(const std::filesystem::path& file, Replay& out, std::string& error,
                           ReplayParts parts) {
    const sf::durable::ReadResult read = sf::durable::Read(file, kMaxFileSize);
    switch (read.status) {
        case sf::durable::ReadResult::Status::Ok:
            break;
        case sf::durable::ReadResult::Status::Missing:
            error = file.string() + ": no such file";
            return ReplayError::Unreadable;
        case sf::durable::ReadResult::Status::TooLarge:
            error = file.string() + ": larger than a replay can be (" +
                    std::to_string(kMaxFileSize >> 20) + " MB)";
            return ReplayError::NotAReplay;
        case sf::durable::ReadResult::Status::Failed:
            error = read.error;
            return ReplayError::Unreadable;
    }
    // Kept apart from `error` so that the file's name can be put in front, and so that `error`
    // stays as it was on success.
    std::string why;
    const ReplayError status = DecodeReplay(read.bytes, out, why, parts);
    if (status != ReplayError::None)
        error = file.string() + ": " + why;
    return status;
}

// Hashes the listed files under `dataRoot` again and stops at the first that differs, so the
// message names one file even if several have changed. No hash at all is reported as a missing
// file.
bool CheckReplayContent(const Replay& replay, const std::filesystem::path& dataRoot,
                        std::string& error) {
    for (const sf::ContentFileHash& file : replay.content) {
        const std::optional<uint64_t> hash = sf::HashContentFile(dataRoot, file.path);
        if (!hash || *hash != file.hash) {
            error = "recorded with other content: " + file.path +
                    (hash ? " differs" : " is missing") + " in " + dataRoot.string();
            return false;
        }
    }
    return true;
}

// The content is compared only once the file has decoded, since the list of paths comes from the
// replay itself. On a content mismatch this returns false with `out` already filled.
bool LoadReplay(const std::filesystem::path& file, const std::filesystem::path& dataRoot,
                Replay& out, std::string& error, ReplayParts parts) {
    if (ReadReplayFile(file, out, error, parts) != ReplayError::None)
        return false;
    std::string why;
    if (!CheckReplayContent(out, dataRoot, why)) {
        error = file.string() + ": " + why;
        return false;
    }
    return true;
}
