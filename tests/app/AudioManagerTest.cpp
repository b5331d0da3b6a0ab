/*
 * Drives the sound player through a live engine and checks what ends up on its pooled sources. The
 * fixture builds an engine with a main scene and then an AudioManager with 20 sources; the tests
 * call Play and read the returned source, its place in the pool and the number of copies of a
 * clip. Time moves only when a test runs frames, so plays made in one loop overlap. The pitch test
 * builds its own engines, since it compares several seeds.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AudioClipNames.h"
#include "app/AudioManager.h"
#include "app/Define.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace {

using Type = AudioManager::SoundType;

// Takes the seed as a parameter so that two engines can be given the same random sequence, or
// deliberately different ones.
sf::EngineSettings Seeded(uint64_t seed = 0x5EED) {
    sf::EngineSettings s;
    s.deterministic = true;
    s.seed = seed;
    return s;
}

/// The sound player on the game's real mixer and clips, in a main scene.
class SoundPlayer : public ::testing::Test {
protected:
    explicit SoundPlayer(uint64_t seed = 0x5EED) : engine(Seeded(seed)) {
        sf::SceneManager::Of(engine);
        engine.SetActiveScene(engine.CreateScene("Main"));
        audio = std::make_unique<AudioManager>(engine, 20);
    }
    // Gives -1 for a source outside the pool, which is how the overflow test recognises an extra
    // source.
    int PoolIndex(const sf::AudioSource* s) const {
        const auto& pool = audio->audioSourceContainer.audioSources;
        for (size_t i = 0; i < pool.size(); ++i)
            if (pool[i].get() == s)
                return static_cast<int>(i);
        return -1;
    }
    // ClipCount needs a source pointer as its second argument; only the count matters here, so the
    // pointer is dropped.
    int Copies(const std::string& name) const {
        sf::AudioSource* first = nullptr;
        return audio->audioSourceContainer.ClipCount(name, first);
    }

    // Declared before audio, so it is destroyed after it: the manager is built on this engine and
    // must go first.
    sf::Engine engine;
    std::unique_ptr<AudioManager> audio;
};

TEST_F(SoundPlayer, LoadsTheMixerAndEveryClipAndCarriesTwentySourcesAcrossScenes) {
    ASSERT_NE(audio->masterMixer, nullptr);
    EXPECT_EQ(audio->masterMixer->name(), Define::AudioMixerMasterGroupName);
    std::vector<std::string> names;
    for (const auto& clip : audio->audioClips)
        names.push_back(clip->name);
    // A subset check: further clips may be loaded, but these names must be among them. The name is
    // printed on failure because the loop shares one assertion.
    for (const char* name : {AudioClipNames::UI_BUTTON_DOWN,
                             AudioClipNames::UI_VOICE_COUNTDOWN_1,
                             AudioClipNames::UI_VOICE_COUNTDOWN_2,
                             AudioClipNames::UI_VOICE_COUNTDOWN_3,
                             AudioClipNames::UI_VOICE_GAMEOVER,
                             AudioClipNames::UI_VOICE_GO,
                             AudioClipNames::UI_VOICE_READY,
                             AudioClipNames::UI_VOICE_WIN,
                             AudioClipNames::UI_BOX_DROP,
                             AudioClipNames::UI_BOX_OPEN,
                             AudioClipNames::UI_BONUS_BOX_OPEN,
                             "sfx_fall",
                             "sfx_charge",
                             "sfx_block",
                             "sfx_attack_collide",
                             "sfx_attack_dash",
                             "sfx_dagger_shoot",
                             "sfx_dagger_collide",
                             "sfx_landing",
                             "sfx_emerge",
                             "sfx_death"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

    const auto& pool = audio->audioSourceContainer.audioSources;
    ASSERT_EQ(pool.size(), 20u);
    sf::Node* carrier = audio->audioSourceContainer.audioSourceGameObject.get();
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->name(), "AudioSourceContainer");
    EXPECT_EQ(carrier->scene(), &engine.persistentScene());
    // No source belongs to a channel until Play routes it to one.
    for (const auto& s : pool)
        EXPECT_EQ(s->outputAudioMixerGroup(), nullptr);

    // The carrier goes with the player.
    const sf::Ref<sf::Node> ref(carrier);
    // The raw carrier pointer must not be used from here on. The weak reference is read after a
    // frame, which gives the node's removal time to complete.
    audio.reset();
    engine.Frame();
    EXPECT_FALSE(ref);
}

TEST_F(SoundPlayer, EachKindPlaysOnItsChannelFromAFreeResetSource) {
    // The arguments after the clip name are pitch, volume and the limit of simultaneous copies;
    // the shorter form used for the music takes only the limit.
    sf::AudioSource* fx = audio->Play(Type::Effect, "sfx_fall", 1.05f, 0.5f, 4);
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->outputAudioMixerGroup()->path(), "Master/Effect");
    EXPECT_EQ(fx->pitch, 1.05f);
    EXPECT_EQ(fx->volume, 0.5f);
    EXPECT_EQ(fx->dopplerLevel, 0.0f);
    EXPECT_FALSE(fx->loop);
    sf::AudioSource* music = audio->Play(Type::BGM, "bgm_lobby", 1);
    EXPECT_EQ(music->outputAudioMixerGroup()->path(), "Master/BGM");
    // The pool is filled from the front: the effect is still playing on source 0, so the music
    // gets source 1.
    EXPECT_EQ(PoolIndex(fx), 0);
    EXPECT_EQ(PoolIndex(music), 1);
}

TEST_F(SoundPlayer, LimitOfOneRestartsTheSameSource) {
    sf::AudioSource* a = audio->Play(Type::Effect, AudioClipNames::UI_BUTTON_DOWN, 1);
    // Moves the playback position on, so that a time of 0.0 after the second call proves a
    // restart.
    engine.Frame();
    sf::AudioSource* b = audio->Play(Type::Effect, AudioClipNames::UI_BUTTON_DOWN, 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->playCount(), 2);
    EXPECT_EQ(b->time(), 0.0);
    EXPECT_EQ(Copies(AudioClipNames::UI_BUTTON_DOWN), 1);
}

TEST_F(SoundPlayer, SixthLandingWithinTheClipRestartsTheFirstOfFive) {
    std::vector<sf::AudioSource*> played;
    // No frame runs between the plays, so the first five are all still sounding. They take sources
    // 0 to 4; the sixth meets the limit of 5 and goes back to source 0, whose play count becomes
    // 2.
    for (int i = 0; i < 6; ++i)
        played.push_back(audio->PlayRandomPitch(Type::Effect, "sfx_landing", 0.9f, 1.1f, 5));
    EXPECT_EQ(Copies("sfx_landing"), 5);
    EXPECT_EQ(played[5], played[0]);
    EXPECT_EQ(played[0]->playCount(), 2);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(PoolIndex(played[i]), i);
}

TEST_F(SoundPlayer, SourcesComeFreeWhenTheirClipEnds) {
    sf::AudioSource* first = audio->Play(Type::Effect, "sfx_landing", 5);
    audio->Play(Type::Effect, "sfx_landing", 5);
    engine.RunFor(0.5f);  // the clip is 0.3 s long
    EXPECT_EQ(Copies("sfx_landing"), 0);
    // Both landings have ended after 0.5 s, so the search finds the first source again, even for a
    // different clip.
    EXPECT_EQ(audio->Play(Type::Effect, "sfx_death", 3), first);
}

TEST_F(SoundPlayer, WithEveryPooledSourceBusyASoundStillPlaysOnAnExtraSource) {
    // The limit of 100 is far above the pool size, so the 21st play runs out of sources and not of
    // permitted copies.
    for (int i = 0; i < 20; ++i)
        audio->Play(Type::Effect, "sfx_explosion", 100);
    sf::AudioSource* extra = audio->Play(Type::Effect, "sfx_explosion", 100);
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->isPlaying());
    EXPECT_EQ(PoolIndex(extra), -1);
    EXPECT_EQ(audio->audioSourceContainer.audioSources.size(), 20u);
    EXPECT_EQ(Copies("sfx_explosion"), 20);  // the extra one is not counted

    // Not reset with the pool; once it has played it is removed from the carrier.
    audio->Initialize();
    EXPECT_TRUE(extra->isPlaying());
    // A weak reference, because the extra source is expected to be destroyed and the raw pointer
    // would then dangle.
    const sf::Ref<sf::AudioSource> ref(extra);
    engine.RunFor(1.5f);
    // The explosion has ended by now. Twenty plays fill the pool again and the 21st overflows it
    // once more, before the old extra source is checked.
    for (int i = 0; i < 21; ++i)
        audio->Play(Type::Effect, "sfx_block", 100);
    engine.Frame();
    EXPECT_FALSE(ref);
}

TEST_F(SoundPlayer, NoChannelOrNoLimitTakesNoSourceAndAnUnknownClipPlaysNothing) {
    // A kind without a mixer channel is refused before any source is taken, and so is a limit of
    // 0.
    EXPECT_EQ(audio->Play(static_cast<Type>(7), "sfx_fall", 4), nullptr);
    EXPECT_EQ(audio->Play(Type::Effect, "sfx_fall", 0), nullptr);
    // An unknown clip still takes a source and sets its pitch and volume, and the request is
    // counted under its name although nothing sounds.
    sf::AudioSource* s = audio->Play(Type::Effect, "sfx_nothing", 1.2f, 0.3f, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->pitch, 1.2f);
    EXPECT_EQ(s->volume, 0.3f);
    EXPECT_EQ(audio->CountPlayed("sfx_nothing"), 1);
}

TEST_F(SoundPlayer, SliderValuesMapToDecibels) {
    // The level is 20 * log10(value), so 0.5 gives -6.0206 dB and 0.1 gives -20 dB. It is held at
    // -80 dB from below: 0.00005 would come to about -86 dB, and zero or negative values have no
    // logarithm. Values above 1 count as 1, so 2.0 gives 0 dB.
    const struct {
        float value;
        float decibels;
    } cases[] = {{1.0f, 0.0f},       {0.5f, -6.0206f}, {0.1f, -20.0f}, {0.0f, -80.0f},
                 {0.00005f, -80.0f}, {-1.0f, -80.0f},  {2.0f, 0.0f}};
    for (const auto& c : cases) {
        audio->SetVolume(Define::AudioMixerBgmVolume, c.value);
        audio->SetVolume(Define::AudioMixerEffectVolume, c.value);
        EXPECT_NEAR(audio->GetVolumeDecibels("BGMVolume"), c.decibels, 1e-3) << c.value;
        EXPECT_NEAR(audio->GetVolumeDecibels("EffectVolume"), c.decibels, 1e-3) << c.value;
    }
    // The level reaches what is routed to the channel.
    audio->SetVolume("EffectVolume", 0.5f);
    sf::AudioSource* s = audio->Play(Type::Effect, "sfx_fall", 4);
    // Converting -6.0206 dB back gives a linear gain of 0.5, the slider value.
    EXPECT_NEAR(s->outputAudioMixerGroup()->LinearGain(), 0.5f, 1e-4);
}

TEST_F(SoundPlayer, UnloadingASceneStopsAndResetsEveryPooledSound) {
    sf::SceneManager& scenes = sf::SceneManager::Of(engine);
    // Loaded additively so that the main scene stays when this one is unloaded.
    sf::Scene* course =
        scenes.LoadSceneFromString(R"({"nodes": []})", "Course", sf::LoadSceneMode::Additive);
    ASSERT_NE(course, nullptr);
    sf::AudioSource* s = audio->Play(Type::Effect, "sfx_explosion", 2.0f, 0.4f, 4);
    // A looping sound cannot end by itself, so only the unload can have stopped it.
    s->loop = true;
    audio->Play(Type::Effect, "sfx_fall", 4);
    scenes.UnloadSceneAsync(*course);
    // The unload is asynchronous and needs frames to finish before its effect on the pool can be
    // read.
    engine.RunFrames(2);
    EXPECT_EQ(Copies("sfx_explosion") + Copies("sfx_fall"), 0);
    EXPECT_EQ(s->pitch, 1.0f);
    EXPECT_EQ(s->volume, 1.0f);
    EXPECT_FALSE(s->loop);
}

TEST(SoundPlayerPitch, RandomPitchComesFromTheEnginesSeededGenerator) {
    // Each call starts a new engine, so the sequence begins at the seed and not wherever an
    // earlier call left it.
    auto pitches = [](uint64_t seed) {
        sf::Engine engine(Seeded(seed));
        sf::SceneManager::Of(engine);
        engine.SetActiveScene(engine.CreateScene("Main"));
        AudioManager audio(engine, 20);
        std::vector<float> out;
        for (int i = 0; i < 40; ++i)
            out.push_back(audio.PlayRandomPitch(Type::Effect, "sfx_fall", 0.9f, 1.1f, 4)->pitch);
        return out;
    };
    const auto a = pitches(42);
    EXPECT_EQ(a, pitches(42));
    EXPECT_NE(a, pitches(43));
    // Both start outside the range 0.9 to 1.1, on the far side, so the first pitch replaces them.
    float low = 2, high = 0;
    for (float p : a) {
        EXPECT_GE(p, 0.9f);
        EXPECT_LE(p, 1.1f);
        low = std::min(low, p);
        high = std::max(high, p);
    }
    // Each bound cuts off a quarter of the range. Forty even draws would miss one quarter with a
    // chance of about 0.75^40, or 1 in 100,000, and the fixed seed keeps the result the same on
    // each run.
    EXPECT_LT(low, 0.95f);  // spread over the range, not one value
    EXPECT_GT(high, 1.05f);
}

}  // namespace
