/*
 * Converts between WAV bytes and clips. Reading a file loads it whole and passes the bytes to the
 * decoder, which walks the chunks to find the format and the sample data, then checks the format,
 * and only then allocates the clip and converts the samples. Failures come back as a null clip
 * with a message that names the file. The encoder writes a fixed 16-bit layout, which the decoder
 * copies back without rounding.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace sf {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Assembled byte by byte, so the result depends on neither the host's byte order nor the pointer's
// alignment.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

/// A sample in any of the formats but 16-bit PCM, as a level in [-1, 1].
float DecodeSample(const uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        float v;
        std::memcpy(&v, p, sizeof v);
        // NaN and infinities become silence; the clamp alone would not remove a NaN.
        return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives
            // 127/128.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 24: {
            int32_t v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            // Bit 23 is the sign: 0xFFFFFF is 16777215, and taking off 16777216 leaves -1.
            if (v & 0x800000)
                v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            // Divided as a double, since a float cannot hold every 32-bit value. DecodeWav lets
            // only 32-bit PCM get this far, as 16-bit takes its own path.
            return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
}

}  // namespace

WavReadResult DecodeWav(std::span<const uint8_t> bytes, const std::string& label,
                        std::string name) {
    auto fail = [&](const std::string& why) { return WavReadResult{nullptr, label + ": " + why}; };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    Format format;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    // Unknown chunks are skipped. Format and data may come in either order, because the encoding,
    // channels and rate are judged only after the loop; of several data chunks the last one
    // counts. Fewer than 8 leftover bytes are ignored.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = U32(chunk + 4);
        const size_t bodyAt = at + 8;
        // Compared with the bytes left rather than as a sum, so a huge size cannot wrap around;
        // the loop condition keeps the subtraction from going below zero.
        if (size > bytes.size() - bodyAt)
            return fail("chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                        "' runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16)
                return fail("format chunk too short");
            const uint8_t* f = chunk + 8;
            format.tag = U16(f);
            format.channels = U16(f + 2);
            // Capped so that the value fits an int; a capped rate still fails the range check
            // below.
            format.sampleRate = static_cast<int>(std::min<uint32_t>(U32(f + 4), 1u << 30));
            format.blockAlign = U16(f + 12);
            format.bits = U16(f + 14);
            if (format.tag == kFormatExtensible) {
                if (size < 40)
                    return fail("extensible format chunk too short");
                format.tag = U16(f + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size;
        }
        // A 5-byte body is followed by one pad byte, so the next chunk starts 6 bytes on.
        at = bodyAt + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat)
        return fail("no format chunk");
    if (!data)
        return fail("no data chunk");
    if (format.tag != kFormatPcm && format.tag != kFormatFloat)
        return fail("unsupported encoding " + std::to_string(format.tag) +
                    " (only PCM and 32-bit float)");
    if (format.channels != 1 && format.channels != 2)
        return fail(std::to_string(format.channels) + " channels (only mono and stereo)");
    if (format.sampleRate < 1000 || format.sampleRate > 384000)
        return fail("sample rate " + std::to_string(format.sampleRate) + " out of range");
    const bool bitsOk = format.tag == kFormatFloat ? format.bits == 32
                                                   : (format.bits == 8 || format.bits == 16 ||
                                                      format.bits == 24 || format.bits == 32);
    if (!bitsOk)
        return fail(std::to_string(format.bits) + " bits per sample not supported");
    const int bytesPerSample = format.bits / 8;
    // This also guarantees a divisor above zero for the frame count, and that samples can be read
    // one after another without gaps.
    if (format.blockAlign != bytesPerSample * format.channels)
        return fail("block size " + std::to_string(format.blockAlign) +
                    " does not match the channels and sample size");

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = format.sampleRate;
    clip->channels = format.channels;
    // Rounds down, so an incomplete last frame is dropped: 10 bytes of 4-byte frames give 2
    // frames.
    const size_t frames = dataSize / static_cast<size_t>(format.blockAlign);
    clip->samples.resize(frames * static_cast<size_t>(format.channels));
    if (format.tag == kFormatPcm && format.bits == 16) {  // the common case: kept as it is
        for (size_t i = 0; i < clip->samples.size(); ++i)
            clip->samples[i] = static_cast<int16_t>(U16(data + 2 * i));
    } else {  // 8 bits widen exactly; deeper samples round to the nearest 16-bit step
        for (size_t i = 0; i < clip->samples.size(); ++i)
            clip->samples[i] = AudioClip::Quantize(DecodeSample(data + i * bytesPerSample, format));
    }
    return {std::move(clip), {}};
}

WavReadResult ReadWavFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return {nullptr, file.string() + ": cannot be read"};
    const std::streamoff size = in.tellg();
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    // An empty file gets past this, reading nothing, and is then refused by DecodeWav as not
    // RIFF/WAVE.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return {nullptr, file.string() + ": cannot be read"};
    return DecodeWav(bytes, file.string(), file.stem().string());
}

std::vector<uint8_t> EncodeWav16(const AudioClip& clip) {
    const uint32_t dataSize = static_cast<uint32_t>(clip.samples.size() * 2);
    const uint16_t channels = static_cast<uint16_t>(clip.channels);
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
    // The header takes 44 bytes: 12 for RIFF/WAVE, 24 for the format chunk and 8 to head the data
    // chunk.
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataSize));
    size_t at = 0;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char(&t)[5]) {
        std::memcpy(out.data() + at, t, 4);
        at += 4;
    };
    tag("RIFF");
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(kFormatPcm, 2);
    put(channels, 2);
    put(rate, 4);
    // Bytes per second: 44100 in stereo gives 44100 * 2 * 2 = 176400.
    put(rate * channels * 2, 4);
    put(channels * 2u, 2);
    put(16, 2);
    tag("data");
    put(dataSize, 4);
    for (int16_t s : clip.samples)
        put(static_cast<uint16_t>(s), 2);
    return out;
}

}  // namespace sf
