/*
 * Tests when an AudioSource counts as playing, how far it has got and which mixer group it feeds.
 * The fixture gives each test its own engine and registers a clip of exactly one second, so
 * playing time can be counted in frames of 1/60 s. Tests set a source's fields, call Play or
 * activate its node, step the engine, then read the state back from the source or from the
 * AudioSystem's list of playing sources.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestSupport.h"

namespace {

// The engine must stay declared above the audio reference: members are initialized in order, and
// the reference's initializer already uses the engine.
class SourceTest : public ::testing::Test {
protected:
    // The default name is that of the clip the fixture registers. The engine owns the node and its
    // source, so the pointer is good only until the node is destroyed.
    sf::AudioSource* Source(std::string clipName = "one_second") {
        sf::AudioSource* s = engine.CreateNode("Speaker")->AddComponent<sf::AudioSource>();
        s->clip = std::move(clipName);
        return s;
    }
    /// Frames until the source stops (the frame it stops in counts), at most `limit`.
    int FramesUntilStopped(sf::AudioSource& s, int limit = 1000) {
        // Playing is checked after each frame, so the result is at least 1, even for a source that
        // was already stopped.
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Frame();
            if (!s.isPlaying())
                return frame;
        }
        // No test expects -1, so a source that never stops fails its comparison and does not hang
        // the run.
        return -1;
    }

    sf::Engine engine{audiotest::Deterministic()};
    // The lambda runs while the fixture is being built, so the clip is known before a test body
    // creates its first source.
    sf::AudioSystem& audio = [this]() -> sf::AudioSystem& {
        sf::AudioSystem& a = sf::AudioSystem::Of(engine);
        a.AddClip(audiotest::ConstantClip("one_second", 1.0, 0.5f));
        return a;
    }();
};

TEST_F(SourceTest, NonLoopingClipStopsAfterItsLengthAtItsPitch) {
    // Frames of 1/60 s: a 1 s clip lasts 60 frames at pitch 1, 30 at pitch 2, 120 at 0.5.
    const struct {
        float pitch;
        int frames;
    } cases[] = {{1.0f, 60}, {2.0f, 30}, {0.5f, 120}};
    for (const auto& c : cases) {
        sf::AudioSource* s = Source();
        s->pitch = c.pitch;
        s->Play();
        EXPECT_EQ(FramesUntilStopped(*s), c.frames) << "pitch " << c.pitch;
        // A clip that ends by itself goes back to the start and does not stay at its last
        // position.
        EXPECT_EQ(s->time(), 0.0);
    }
}

// The position has to be summed up frame by frame, not worked out from the start time. At time
// scale 0 a hundred frames add nothing. Then 30 frames at pitch 1 cover 0.5 s, and the remaining
// 0.5 s at pitch 2 takes 0.25 s, which is 15 frames.
TEST_F(SourceTest, ScaledTimeDrivesPlaybackAndPitchChangesMidwayCount) {
    sf::AudioSource* s = Source();
    s->Play();
    engine.SetTimeScale(0.0f);
    engine.RunFrames(100);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0);
    engine.SetTimeScale(1.0f);
    engine.RunFrames(30);  // half the clip at pitch 1 ...
    s->pitch = 2.0f;       // ... the other half at pitch 2
    EXPECT_EQ(FramesUntilStopped(*s), 15);
}

TEST_F(SourceTest, LoopingClipWrapsAndPlaysOnUntilStopped) {
    sf::AudioSource* s = Source();
    s->loop = true;
    s->Play();
    // 90 frames are 1.5 s, so the one-second clip has wrapped once and stands at 0.5. The
    // tolerance allows for rounding in the summed frame times.
    engine.RunFrames(90);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5, 1e-4);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio.playingCount(), 0u);
}

// Had the second Play carried on from frame 45, the source would stop after 15 more frames. The
// full 60 show that it started over, and the new voice id lets the two plays be told apart.
TEST_F(SourceTest, PlayRestartsFromTheBeginningAsANewVoice) {
    sf::AudioSource* s = Source();
    s->Play();
    engine.RunFrames(45);
    const uint64_t first = s->voiceId();
    s->Play();
    EXPECT_NE(s->voiceId(), first);
    EXPECT_EQ(s->playCount(), 2);
    EXPECT_EQ(FramesUntilStopped(*s), 60);
}

// Without clip data there is no length to run out, so the source still counts as playing after ten
// seconds and only a stop ends it.
TEST_F(SourceTest, UnknownClipPlaysUntilStopped) {
    sf::AudioSource* s = Source("no_such_clip");
    s->Play();
    engine.RunFrames(600);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clipData(), nullptr);
}

TEST_F(SourceTest, DisablingStopsAndPlayOnAwakePlaysEachTimeItIsEnabled) {
    sf::AudioSource* s = Source();
    s->loop = true;
    s->Play();
    s->node()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());

    // The node is switched off before the component is added, so that playOnAwake and the clip are
    // set before the source is first enabled.
    sf::Node* n = engine.CreateNode("Music");
    n->SetActive(false);
    sf::AudioSource* music = n->AddComponent<sf::AudioSource>();
    music->clip = "one_second";
    music->playOnAwake = true;
    EXPECT_FALSE(music->isPlaying());
    n->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
    n->SetActive(false);
    n->SetActive(true);
    // Two activations, two plays: setting playOnAwake on the inactive node did not count as one.
    EXPECT_EQ(music->playCount(), 2);
}

// The original is playing when it is cloned, so a copied voice or play count would show up in the
// clone.
TEST_F(SourceTest, CloneKeepsSettingsAndClipButIsStopped) {
    sf::AudioSource* s = Source();
    s->pitch = 1.5f;
    s->output = "Effect";
    s->Play();
    sf::Node* copy = engine.Clone(*s->node());
    sf::AudioSource* c = copy->GetComponent<sf::AudioSource>();
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(c->playCount(), 0);
    EXPECT_EQ(c->pitch, 1.5f);
    EXPECT_EQ(c->clipData(), s->clipData());
    EXPECT_EQ(c->outputAudioMixerGroup(), s->outputAudioMixerGroup());
}

TEST_F(SourceTest, OutputNamesAGroupOfTheDefaultMixer) {
    sf::AudioSource* s = Source();
    s->output = "BGM";
    s->Play();
    ASSERT_NE(s->outputAudioMixerGroup(), nullptr);
    EXPECT_EQ(s->outputAudioMixerGroup()->path(), "Master/BGM");
    sf::AudioMixerGroup* effect = audio.FindGroup("Effect");
    // Handing over a group also updates the name in output, which keeps the two in step. After
    // null is set, a later Play must not bring a group back.
    s->SetOutputAudioMixerGroup(effect);
    EXPECT_EQ(s->output, "Effect");
    s->SetOutputAudioMixerGroup(nullptr);
    s->Play();
    EXPECT_EQ(s->outputAudioMixerGroup(), nullptr);
}

TEST_F(SourceTest, DestroyedSourceLeavesThePlayingList) {
    sf::AudioSource* s = Source();
    s->loop = true;
    s->Play();
    EXPECT_EQ(audio.playingCount(), 1u);
    // Two frames give the destruction time to take effect. The clip loops, so the source can leave
    // the list only because its node is gone.
    engine.Destroy(s->node());
    engine.RunFrames(2);
    EXPECT_EQ(audio.playingCount(), 0u);
}

}  // namespace
