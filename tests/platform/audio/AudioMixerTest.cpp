/*
 * Checks the audio mixer both as an engine loads it by name and as a bare object built from groups
 * and parameters. A parameter takes a value in decibels and sets the level of one group, and the
 * gain a group ends up with also carries the gain of its parent. Other tests feed malformed
 * content through the parser and ask twice for a mixer that cannot be found. Each test builds the
 * engine or mixer it needs, so none depends on another having run.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/core/Log.h"

namespace {

TEST(AudioMixer, GameMixerHasMusicAndEffectsUnderMasterWithVolumeParameters) {
    sf::Engine engine(audiotest::Deterministic());
    sf::AudioMixer* mixer = sf::AudioSystem::Of(engine).LoadMixer("MasterMixer");
    ASSERT_NE(mixer, nullptr);
    sf::AudioMixerGroup* master = mixer->masterGroup();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->name(), "Master");
    // The size is asserted before groups[0] is read, so a missing group ends the test instead of
    // indexing an empty result.
    for (const char* name : {"BGM", "Effect"}) {
        const auto groups = mixer->FindMatchingGroups(name);
        ASSERT_EQ(groups.size(), 1u) << name;
        EXPECT_EQ(groups[0]->parent(), master);
        EXPECT_EQ(groups[0]->path(), std::string("Master/") + name);
    }
    // Only the first match is compared, so further matches behind master would pass.
    EXPECT_EQ(mixer->FindMatchingGroups("Master").front(), master);
    // GetFloat gives an optional, and an empty one never equals 0.0f, so this also proves that the
    // three parameters exist.
    for (const char* p : {"MasterVolume", "BGMVolume", "EffectVolume"})
        EXPECT_EQ(mixer->GetFloat(p), 0.0f) << p;
    // Loaded once per engine.
    EXPECT_EQ(sf::AudioSystem::Of(engine).LoadMixer("MasterMixer"), mixer);
}

TEST(AudioMixer, ParametersSetGroupLevelsThatMultiplyDownTheTree) {
    sf::AudioMixer mixer("m");
    sf::AudioMixerGroup* master = mixer.AddGroup("Master", nullptr);
    sf::AudioMixerGroup* bgm = mixer.AddGroup("BGM", master);
    ASSERT_TRUE(mixer.ExposeParameter("MasterVolume", master));
    ASSERT_TRUE(mixer.ExposeParameter("BGMVolume", bgm));
    EXPECT_FALSE(mixer.ExposeParameter("BGMVolume", master));  // names are unique
    EXPECT_EQ(mixer.AddGroup("BGM", master), nullptr);

    EXPECT_TRUE(mixer.SetFloat("BGMVolume", -20.0f));
    EXPECT_EQ(mixer.GetFloat("BGMVolume"), -20.0f);
    // Decibels become gain as 10^(dB / 20): -20 gives 0.1, while master still counts as a factor
    // of 1.
    EXPECT_NEAR(bgm->LinearGain(), 0.1f, 1e-6);
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -6.0206f));
    // -6.0206 dB is a factor of about 0.5, so bgm now gets 0.5 * 0.1 = 0.05.
    EXPECT_NEAR(bgm->LinearGain(), 0.05f, 1e-5);
    EXPECT_NEAR(master->LinearGain(), 0.5f, 1e-5);

    // The plain formula would leave 0.0001 here, so the exact zero below is a special case at the
    // bottom of the range.
    EXPECT_TRUE(mixer.SetFloat("BGMVolume", -80.0f));
    EXPECT_EQ(bgm->LinearGain(), 0.0f);  // the floor is silence
    // A value under the floor is accepted and held at -80, not refused. NaN also returns true and
    // must not become readable.
    EXPECT_TRUE(mixer.SetFloat("BGMVolume", -500.0f));
    EXPECT_EQ(mixer.GetFloat("BGMVolume"), -80.0f);
    EXPECT_TRUE(mixer.SetFloat("BGMVolume", NAN));
    EXPECT_EQ(mixer.GetFloat("BGMVolume"), -80.0f);

    EXPECT_FALSE(mixer.SetFloat("Nope", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("Nope").has_value());
}

TEST(AudioMixer, BrokenFilesNameTheFieldAndLoadAsNone) {
    struct Case {
        const char* json;
        // Start of the expected message, after the file name. The case with volume 30 gives only
        // the field, which leaves the wording of the reason open.
        const char* error;
    };
    const Case cases[] = {
        {R"({"type": "Other", "groups": [{"name": "M"}]})", "type: expected AudioMixer"},
        {R"({"type": "AudioMixer", "groups": []})", "groups: expected a non-empty array"},
        {R"({"type": "AudioMixer", "groups": [{"name": "M"}, {"name": "B"}]})",
         "groups[1].parent: every group but the first needs one"},
        {R"({"type": "AudioMixer", "groups": [{"name": "M"}, {"name": "B", "parent": "X"}]})",
         "groups[1].parent: not the name of an earlier group"},
        {R"({"type": "AudioMixer", "groups": [{"name": "M"}, {"name": "M", "parent": "M"}]})",
         "groups[1].name: empty or used twice"},
        {R"({"type": "AudioMixer", "groups": [{"name": "M", "volume": "loud"}]})",
         "groups[0].volume: expected a number"},
        {R"({"type": "AudioMixer", "groups": [{"name": "M", "volume": 30}]})",
         "groups[0].volume: "},
        {R"({"type": "AudioMixer", "groups": [{"name": "M"}],
             "parameters": [{"name": "V", "group": "Q"}]})",
         "parameters[0].group: no such group"},
        {R"({"type": "AudioMixer", "groups": [{"name": "M", "colour": 3}]})",
         "groups[0].colour: unknown field"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(sf::AudioMixer::FromContent(sf::ParseContent(c.json, "mix.json"), error), nullptr)
            << c.json;
        EXPECT_TRUE(error.starts_with(std::string("mix.json: ") + c.error)) << error;
    }
}

TEST(AudioMixer, MissingMixerIsLoggedOnceAndGivesNoGroups) {
    sf::Engine engine(audiotest::Deterministic());
    sf::AudioSystem& audio = sf::AudioSystem::Of(engine);
    sf::LogCapture log;
    EXPECT_EQ(audio.LoadMixer("NoSuchMixer"), nullptr);
    EXPECT_EQ(audio.LoadMixer("NoSuchMixer"), nullptr);
    EXPECT_EQ(log.Count(sf::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("NoSuchMixer"));
}

}  // namespace
