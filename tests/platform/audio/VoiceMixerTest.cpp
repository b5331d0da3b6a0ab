/*
 * Checks how playing sources become mixed samples, from the level of one sample up to a running
 * audio device. The fixture tests start sources on an engine, call PublishVoices to hand their
 * voices to the mixer, and then pull frames from it on the test's own thread. The VoiceMixer tests
 * leave the engine out and submit hand-made voices, so positions and levels can be worked out by
 * hand. Only the device test lets SDL's thread do the pulling, and so it waits on a count of
 * frames instead of comparing samples.
 */
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/VoiceMixer.h"
#include "platform/audio/WavFile.h"

namespace {

// The buffer starts at 99, far outside the range of a mix, so frames the mixer left unwritten or
// merely added to would fail the comparison. It holds frames times channels values, interleaved.
std::vector<float> Mix(sf::VoiceMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames * mixer.outputChannels()), 99.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

sf::Voice VoiceOf(uint64_t id, std::shared_ptr<const sf::AudioClip> clip, float pitch,
                  float gain = 1.0f, bool loop = false) {
    sf::Voice v;
    v.id = id;
    // The rate is in clip frames per second: pitch 2 on a 1000 Hz clip gives 2000. It has to be
    // worked out before the next line moves the clip away, which leaves the pointer null.
    v.rate = pitch * static_cast<float>(clip->sampleRate);
    v.clip = std::move(clip);
    v.gain = gain;
    v.loop = loop;
    return v;
}

/// Sources on the engine's game mixer, mixed by calling the mixer the device would call.
class SourceMix : public ::testing::Test {
protected:
    // The source loops, so the one-second clip cannot run out however many frames a test mixes.
    // Play only takes effect in the mix after the next PublishVoices.
    sf::AudioSource* Effect(float volume = 1.0f) {
        sf::AudioSource* s = engine.CreateNode("Fx")->AddComponent<sf::AudioSource>();
        s->clip = "quarter";
        s->output = "Effect";
        s->loop = true;
        s->volume = volume;
        s->Play();
        return s;
    }

    // Must stay above audio, since members are initialised in the order of declaration and audio's
    // initialiser uses the engine.
    sf::Engine engine{audiotest::Deterministic()};
    sf::AudioSystem& audio = [this]() -> sf::AudioSystem& {
        sf::AudioSystem& a = sf::AudioSystem::Of(engine);
        a.AddClip(audiotest::ConstantClip("quarter", 1.0, 0.25f, 44100));
        return a;
    }();
};

TEST_F(SourceMix, TwoSourcesAddAndTheGroupVolumeScalesThem) {
    Effect();
    Effect(0.5f);
    audio.PublishVoices();
    for (float s : Mix(audio.voiceMixer(), 64))
        EXPECT_FLOAT_EQ(s, 0.25f + 0.125f);

    // -6.02 dB on the effect channel halves both; the music channel does not touch them.
    sf::AudioMixer& mixer = *audio.LoadMixer("MasterMixer");
    mixer.SetFloat("EffectVolume", -6.0206f);
    mixer.SetFloat("BGMVolume", -80.0f);
    audio.PublishVoices();
    // The sum was 0.375, and 10^(-6.0206 / 20) is 0.5, which gives 0.1875. The tolerance is there
    // because the decibel value is rounded.
    for (float s : Mix(audio.voiceMixer(), 64))
        EXPECT_NEAR(s, 0.1875f, 1e-4);

    // By the formula alone -80 dB would still leave a factor of 0.0001. The exact comparison with
    // zero below requires the bottom of the scale to be full silence.
    mixer.SetFloat("MasterVolume", -80.0f);
    audio.PublishVoices();
    for (float s : Mix(audio.voiceMixer(), 64))
        EXPECT_EQ(s, 0.0f);
}

TEST_F(SourceMix, StoppedSourcesFallSilentAtTheNextHandOver) {
    sf::AudioSource* a = Effect();
    audio.PublishVoices();
    EXPECT_FLOAT_EQ(Mix(audio.voiceMixer(), 8)[0], 0.25f);
    a->Stop();
    audio.PublishVoices();
    EXPECT_EQ(Mix(audio.voiceMixer(), 8)[0], 0.0f);
}

TEST(VoiceMixer, PitchResamplesAndVoicesKeepTheirPlaceAcrossHandOvers) {
    // Output and ramp both run at 1000 Hz, so the pitch is also the number of clip frames read per
    // output frame.
    sf::VoiceMixer mixer(1000, 1);
    const auto ramp = audiotest::RampClip("ramp", 1000, 1000);  // sample i = i / 2048
    const auto at = [](double frame) { return static_cast<float>(frame / 2048); };
    std::vector<sf::Voice> voices = {VoiceOf(7, ramp, 2.0f)};
    mixer.Submit(voices);
    // Submit takes the voices out of the vector, so it has to be filled again before every
    // hand-over.
    EXPECT_TRUE(voices.empty());
    // Four output frames at pitch 2 read clip frames 0, 2, 4 and 6 and leave voice 7 standing at
    // 8, where the next part picks it up.
    auto out = Mix(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[3], at(6));  // two clip frames per output frame

    // The same voice handed over again goes on where it was; a new id starts at its start.
    voices = {VoiceOf(7, ramp, 0.5f)};
    mixer.Submit(voices);
    out = Mix(mixer, 2);
    EXPECT_FLOAT_EQ(out[0], at(8));
    EXPECT_FLOAT_EQ(out[1], at(8.5));  // halfway between two samples

    // Id 8 is new to the mixer, so startFrame counts. Voice 7 is missing from this list and must
    // drop out, or its level would be added to 500 / 2048.
    sf::Voice restarted = VoiceOf(8, ramp, 1.0f);
    restarted.startFrame = 500;
    voices = {restarted};
    mixer.Submit(voices);
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], at(500));
}

TEST(VoiceMixer, SixteenBitFilesPlayBackTheirExactSamples) {
    // At the output's rate and full volume every sample comes out as it is in the file, over
    // 32768 (the scale the decoder has always used), the extremes and the smallest steps too.
    sf::AudioClip source;
    source.name = "exact";
    source.sampleRate = 8000;
    source.samples = {0, 1, -1, 12345, -12345, 32767, -32768, 2, -3};
    const auto bytes = sf::EncodeWav16(source);
    const sf::WavReadResult read = sf::DecodeWav(bytes, "exact.wav", "exact");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.clip->samples, source.samples);

    // With clip and output both at 8000 Hz every output frame lands on one sample and nothing is
    // interpolated, which is why the comparison can be exact.
    sf::VoiceMixer mixer(8000, 1);
    std::vector<sf::Voice> voices = {VoiceOf(1, read.clip, 1.0f)};
    mixer.Submit(voices);
    const auto out = Mix(mixer, static_cast<int>(source.samples.size()));
    for (size_t i = 0; i < source.samples.size(); ++i)
        EXPECT_EQ(out[i], static_cast<float>(source.samples[i]) / 32768.0f) << i;
}

TEST(VoiceMixer, ClipsEndOrLoopAndStereoKeepsItsSides) {
    sf::VoiceMixer mixer(100, 2);
    auto stereo = std::make_shared<sf::AudioClip>();
    stereo->name = "lr";
    stereo->sampleRate = 100;
    stereo->channels = 2;
    stereo->samples = {16384, -16384, 16384, -16384};               // two frames of +-0.5
    auto once = audiotest::ConstantClip("once", 0.03, 0.25f, 100);  // three frames
    std::vector<sf::Voice> voices = {VoiceOf(1, stereo, 1.0f, 1.0f, true), VoiceOf(2, once, 1.0f)};
    mixer.Submit(voices);
    // Six frames play the two-frame stereo loop three times and outlast the three-frame mono clip.
    const auto out = Mix(mixer, 6);
    for (int f = 0; f < 6; ++f) {
        // The mono clip adds 0.25 to both sides: frames 0 to 2 give 0.75 and -0.25, frames 3 to 5
        // give 0.5 and -0.5.
        const float extra = f < 3 ? 0.25f : 0.0f;
        EXPECT_FLOAT_EQ(out[2 * f], 0.5f + extra) << f;
        EXPECT_FLOAT_EQ(out[2 * f + 1], -0.5f + extra) << f;
    }
}

TEST(VoiceMixer, LoudSumsAreClippedNotWrapped) {
    sf::VoiceMixer mixer(100, 1);
    const auto loud = audiotest::ConstantClip("loud", 1.0, 0.9f, 100);
    // Two voices share one clip, and their sum of 1.8 has to be held at 1.0.
    std::vector<sf::Voice> voices = {VoiceOf(1, loud, 1.0f), VoiceOf(2, loud, 1.0f)};
    mixer.Submit(voices);
    EXPECT_EQ(Mix(mixer, 1)[0], 1.0f);
}

TEST(AudioDevice, DummyDriverPlaysFramesFromTheAudioThread) {
    // The last argument 0 keeps a driver that is already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sf::Engine engine(audiotest::Deterministic());
    auto& audio = engine.AddSystem<sf::AudioSystem>(engine, sf::DataFolder::Default(),
                                                    sf::AudioOutput::Device);
    if (!audio.hasDevice())
        GTEST_SKIP() << "no SDL audio driver here";
    audio.AddClip(audiotest::ConstantClip("tone", 0.05, 0.3f));
    sf::AudioSource* s = engine.CreateNode("S")->AddComponent<sf::AudioSource>();
    s->clip = "tone";
    // Frames hand voices over while SDL's thread mixes them, until it has mixed a few buffers.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The time limit keeps a stalled device from hanging the run; the count check after the loop
    // then fails.
    while (audio.voiceMixer().mixedFrames() < 4096 && std::chrono::steady_clock::now() < giveUp) {
        // The clip lasts only 0.05 s, so it is played anew on every pass. The last pass also
        // leaves the source playing for the check below.
        s->Play();
        engine.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(audio.voiceMixer().mixedFrames(), 4096u);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(&sf::AudioSystem::Of(engine), &audio);
}

}  // namespace
