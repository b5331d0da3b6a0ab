/*
 * Checks WAV decoding and encoding on bytes in memory, then the loading of clips from files. The
 * in-memory tests get their bytes from the encoder or from a small hand-written header builder,
 * and the malformed cases damage a good file at fixed offsets. The folder tests write files into a
 * temporary folder first and then build audio systems on it, reading the outcome from the returned
 * clips and the captured log. The last test goes through the clips of the engine's default audio
 * system and holds them to a common format.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"

namespace {

// Three stereo frames, including both 16-bit extremes. The malformed cases patch and cut this file
// by byte offset, so a change to its format, length or header layout means working those offsets
// out again.
std::vector<uint8_t> StereoWav() {
    sf::AudioClip clip;
    clip.name = "s";
    clip.sampleRate = 44100;
    clip.channels = 2;
    clip.samples = {16384, -16384, 32767, -32768, 0, 8192};
    return sf::EncodeWav16(clip);
}

/// A mono WAV file of other sample formats: the format chunk's tag and bits, then the data.
std::vector<uint8_t> MonoWav(uint16_t tag, uint16_t bits, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    // Writes the low byte first, as WAV fields need: 8000 (0x1F40) in four bytes becomes 40 1F 00
    // 00.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // Exactly four characters are copied, which leaves out the literal's closing zero.
    auto tagOf = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    // Bytes per frame, which for one channel is the size of one sample: 24 bits give 3.
    const uint16_t block = bits / 8;
    tagOf("RIFF");
    // The RIFF size counts everything after its own 8 bytes: 4 for WAVE, 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the data. No pad byte is written; the data
    // in the cases below all has an even length.
    put(36 + static_cast<uint32_t>(data.size()), 4);
    tagOf("WAVE");
    tagOf("fmt ");
    put(16, 4);
    put(tag, 2);
    put(1, 2);
    put(8000, 4);
    put(8000u * block, 4);
    put(block, 2);
    put(bits, 2);
    tagOf("data");
    put(static_cast<uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Copies the floats' own bytes, so even a NaN reaches the decoder unchanged.
std::vector<uint8_t> FloatBytes(std::initializer_list<float> levels) {
    std::vector<uint8_t> out(levels.size() * sizeof(float));
    std::memcpy(out.data(), levels.begin(), out.size());
    return out;
}

TEST(WavFile, SixteenBitRoundTripKeepsChannelsRateAndSamples) {
    const auto bytes = StereoWav();
    const sf::WavReadResult read = sf::DecodeWav(bytes, "s.wav", "s");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.clip->name, "s");
    EXPECT_EQ(read.clip->channels, 2);
    EXPECT_EQ(read.clip->sampleRate, 44100);
    // Six samples in two channels are three frames, and the length counts frames: 3 / 44100 s.
    EXPECT_EQ(read.clip->frameCount(), 3u);
    EXPECT_NEAR(read.clip->length(), 3.0 / 44100, 1e-12);
    const std::vector<int16_t> expected = {16384, -16384, 32767, -32768, 0, 8192};
    EXPECT_EQ(read.clip->samples, expected);
    // Encoding the decoded clip must give the same bytes again, so nothing is lost in either
    // direction.
    EXPECT_EQ(sf::EncodeWav16(*read.clip), bytes);
}

TEST(WavFile, OtherSampleFormatsBecomeTheNearestSixteenBitSamples) {
    struct Case {
        const char* what;
        uint16_t tag, bits;
        std::vector<uint8_t> data;
        std::vector<int16_t> expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Unsigned 8-bit has its silence at 128, so 255 becomes (255 - 128) * 256 = 32512. The wider
    // integers are stored low byte first: 0x123480 lies halfway between two 16-bit steps and goes
    // up to 0x1235, while 0x12347f goes down to 0x1234. 0x7fffff would round to 32768, which does
    // not fit, and stays at 32767. For floats, 0.1 * 32768 = 3276.8 becomes 3277, and 1.5 and -2
    // are held at the limits.
    const std::vector<Case> cases = {
        {"8-bit widens exactly", 1, 8, {0, 128, 255, 129}, {-32768, 0, 32512, 256}},
        {"24-bit rounds",
         1,
         24,
         {0x80, 0x34, 0x12, 0x7f, 0x34, 0x12, 0xff, 0xff, 0x7f, 0x00, 0x00, 0x80},
         {0x1235, 0x1234, 32767, -32768}},
        {"32-bit rounds",
         1,
         32,
         {0x00, 0x80, 0x34, 0x12, 0xff, 0xff, 0xff, 0x7f, 0x00, 0x00, 0x00, 0x80},
         {0x1235, 32767, -32768}},
        {"float clips and silences what is not a number",
         3,
         32,
         FloatBytes({0.5f, -0.25f, 1.5f, -2.0f, nan, 0.1f}),
         {16384, -8192, 32767, -32768, 0, 3277}},
    };
    for (const Case& c : cases) {
        const sf::WavReadResult read = sf::DecodeWav(MonoWav(c.tag, c.bits, c.data), "f.wav", "f");
        // A failed decode ends the test here, because the next line reads through the clip
        // pointer.
        ASSERT_TRUE(read.ok()) << c.what << ": " << read.error;
        EXPECT_EQ(read.clip->samples, c.expected) << c.what;
    }
}

TEST(WavFile, MalformedFilesAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        size_t offset;  // first byte to patch, or none
        std::vector<uint8_t> patch;
        size_t cutAt;  // file length to keep, or none
        const char* reason;
    };
    // Marks a case that does not patch or does not cut. It cannot clash with a real offset or
    // length in so short a file.
    const size_t none = SIZE_MAX;
    // The offsets are those of the plain 44-byte header: encoding at 20, channels at 22, block
    // size at 32, bits at 34, data chunk at 36. The true block size is 2 channels * 2 bytes = 4,
    // so 3 contradicts the other fields. Cutting at 48 leaves 4 of the 12 sample bytes the header
    // still announces, and cutting at 8 drops the WAVE mark.
    const std::vector<Case> cases = {
        {"not RIFF", 0, {'R', 'I', 'F', 'X'}, none, "not a RIFF/WAVE file"},
        {"three channels", 22, {3, 0}, none, "3 channels"},
        {"12-bit", 34, {12, 0}, none, "12 bits"},
        {"compressed", 20, {2, 0}, none, "unsupported encoding"},
        {"block size lies", 32, {3, 0}, none, "block size"},
        {"data chunk runs past the end", none, {}, 48, "runs past the end"},
        {"no data chunk", none, {}, 36, "no data chunk"},
        {"header only", none, {}, 8, "not a RIFF/WAVE file"},
    };
    for (const Case& c : cases) {
        // A fresh file per case, so that one case's damage cannot decide the next one's error.
        std::vector<uint8_t> bytes = StereoWav();
        if (c.offset != none)
            std::memcpy(bytes.data() + c.offset, c.patch.data(), c.patch.size());
        if (c.cutAt != none)
            bytes.resize(c.cutAt);
        const sf::WavReadResult read = sf::DecodeWav(bytes, "broken.wav", "broken");
        EXPECT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.error.find("broken.wav: "), std::string::npos) << c.what;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.what << ": " << read.error;
    }
}

class ClipFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path gives every test of this fixture its own folder.
        root = std::filesystem::temp_directory_path() /
               ("sf_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "AudioClips");
    }
    // Runs after a failed assertion too, so the files do not pile up.
    void TearDown() override { std::filesystem::remove_all(root); }
    // The stream closes when the function returns, so the file is complete before a system reads
    // it.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(root / "AudioClips" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path root;
    sf::Engine engine{audiotest::Deterministic()};
};

TEST_F(ClipFolder, LoadsEveryWavInNameOrderAndLogsTheBrokenOneByFile) {
    // Written out of name order, so the order checked below cannot simply be that of writing.
    Write("b_good.wav", StereoWav());
    Write("a_good.wav", StereoWav());
    Write("c_broken.wav", {'n', 'o', 'p', 'e'});
    Write("notes.txt", {'x'});
    sf::AudioSystem audio(engine, sf::DataFolder(root), sf::AudioOutput::Silent);
    sf::LogCapture log;
    const auto clips = audio.LoadAllClips("AudioClips/");
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->name, "a_good");
    EXPECT_EQ(clips[1]->name, "b_good");
    EXPECT_TRUE(log.Contains("c_broken.wav: not a RIFF/WAVE file", sf::LogLevel::Error));
    // Loaded once: the same data comes back by path and by name.
    EXPECT_EQ(audio.LoadClip("AudioClips/a_good"), clips[0]);
    EXPECT_EQ(audio.FindClip("b_good"), clips[1]);
}

TEST_F(ClipFolder, PathsOutsideTheDataFolderAndMissingNamesGiveNone) {
    sf::AudioSystem audio(engine, sf::DataFolder(root), sf::AudioOutput::Silent);
    sf::LogCapture log;
    EXPECT_EQ(audio.LoadClip("../AudioClips/x"), nullptr);
    EXPECT_EQ(audio.LoadClip("/etc/passwd"), nullptr);
    EXPECT_EQ(log.Count(sf::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("refused clip path"));
    // A name that looks like a path counts as a missing name and not as a refused path: it adds a
    // warning, no error. Together with "nothing", asked for twice but logged once, that makes two
    // warnings.
    EXPECT_EQ(audio.FindClip("../../secret"), nullptr);
    EXPECT_EQ(audio.FindClip("nothing"), nullptr);
    EXPECT_EQ(audio.FindClip("nothing"), nullptr);
    EXPECT_EQ(log.Count(sf::LogLevel::Warning), 2u);  // each missing name once
}

TEST_F(ClipFolder, EnginesShareDecodedClipsUntilTheFileChanges) {
    Write("tone.wav", StereoWav());
    sf::AudioSystem first(engine, sf::DataFolder(root), sf::AudioOutput::Silent);
    sf::AudioSystem second(engine, sf::DataFolder(root), sf::AudioOutput::Silent);
    const auto a = first.FindClip("tone");
    ASSERT_NE(a, nullptr);
    // The same pointer from another system shows that the decoded clip is shared between them.
    EXPECT_EQ(second.FindClip("tone"), a);

    // Changes a copy, since the loaded clip is const and still held by both systems. Forty samples
    // in two channels make the 20 frames expected from the third system.
    sf::AudioClip longer = *a;
    longer.samples.resize(40, 3277);
    Write("tone.wav", sf::EncodeWav16(longer));
    sf::AudioSystem third(engine, sf::DataFolder(root), sf::AudioOutput::Silent);
    const auto b = third.FindClip("tone");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->frameCount(), 20u);
    EXPECT_EQ(first.FindClip("tone"), a);  // an engine keeps what it loaded
}

TEST(GameClips, EveryShippedClipLoadsAsSmallMono) {
    sf::Engine engine(audiotest::Deterministic());
    sf::AudioSystem& audio = sf::AudioSystem::Of(engine);
    sf::LogCapture log;
    const auto clips = audio.LoadAllClips("AudioClips");
    // No logged error means that no file was refused, which the number of clips alone would not
    // show.
    EXPECT_EQ(log.Count(sf::LogLevel::Error), 0u);
    EXPECT_GE(clips.size(), 30u);
    for (const auto& clip : clips) {
        EXPECT_EQ(clip->channels, 1) << clip->name;
        EXPECT_EQ(clip->sampleRate, 22050) << clip->name;
        EXPECT_GT(clip->length(), 0.05) << clip->name;
    }
    // The green phase is one playing of the song: 5 s at speed 1.
    ASSERT_NE(audio.FindClip("bgm_danger_song"), nullptr);
    // 5 s at 22050 Hz are 110250 frames; the tolerance of 1 ms allows about 22 frames either way.
    EXPECT_NEAR(audio.FindClip("bgm_danger_song")->length(), 5.0, 1e-3);
}

}  // namespace
