/*
 * Loads renderer settings from the shipped resource and from inline JSON, then runs
 * CheckRenderSettings on good and bad values. The game types are registered before the first load,
 * and the checks on the ranges need no engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GameWorld.h"
#include "app/WindowedGame.h"
#include "platform/core/Engine.h"
#include "platform/render/RendererSettings.h"
#include "platform/resources/Resources.h"

namespace {

TEST(RenderSettingsTest, TheShippedSettingsAreReadAndPassTheChecks) {
    RegisterGameTypesOnce();
    sf::Engine engine;
    const auto settings = sf::Resources::Of(engine).Load<sf::RendererSettings>("RenderSettings");
    ASSERT_NE(settings, nullptr);
    std::string error;
    EXPECT_TRUE(CheckRenderSettings(*settings, error)) << error;
    EXPECT_TRUE(settings->batching);

    // Reading does not apply the range checks; it only has to carry each written value into its
    // field.
    const auto read = sf::Resources::Of(engine).LoadFromString<sf::RendererSettings>(
        R"({"type": "RendererSettings", "msaaSamples": 2, "shadowMapSize": 512,
            "batching": false, "lodScale": 0})");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->msaaSamples, 2);
    EXPECT_EQ(read->shadowMapSize, 512);
    EXPECT_FALSE(read->batching);
    EXPECT_EQ(read->lodScale, 0.0f);
}

TEST(RenderSettingsTest, OutOfRangeValuesAreNamed) {
    struct Case {
        sf::RendererSettings settings;
        const char* field;
    };
    sf::RendererSettings base;
    // Each call changes a fresh copy of the base, so a case has exactly one bad field and the
    // error can only be about that one.
    auto with = [&](auto change) {
        sf::RendererSettings s = base;
        change(s);
        return s;
    };
    const Case cases[] = {
        {with([](auto& s) { s.msaaSamples = 3; }), "msaaSamples"},
        {with([](auto& s) { s.msaaSamples = 0; }), "msaaSamples"},
        {with([](auto& s) { s.shadowMapSize = 100; }), "shadowMapSize"},
        {with([](auto& s) { s.shadowMapSize = 16384; }), "shadowMapSize"},
        {with([](auto& s) { s.lodScale = -1.0f; }), "lodScale"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CheckRenderSettings(c.settings, error)) << c.field;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
    std::string error;
    // A shadow map size of 0 is accepted although 100 is refused, so zero is a special value and
    // not the low end of the range.
    EXPECT_TRUE(CheckRenderSettings(with([](auto& s) { s.shadowMapSize = 0; }), error));
}

}  // namespace
