#include <gtest/gtest.h>

#include "GameWindow.h"

#include <string>
#include <vector>

#include "framework/CameraShaker.h"
#include "platform/feedback/VolumeShaker.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/resources/Resources.h"
#include "presentation/CameraManager.h"
#include "presentation/LobbyPlayer.h"
#include "presentation/PostProcessingController.h"

namespace {

using ModelType = ModelDatabase::ModelType;
using Pixels = std::vector<uint8_t>;

/// The lobby as the window shows it: the application object, the camera rig in its lobby view,
/// a sun, the stand and the scene looks. Pictures are saved under $STILLFIRE_SHOT_DIR when set,
/// to look at by eye.
class LobbyPicture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = screen.Open(270, 480); !why.empty())
            GTEST_SKIP() << why;
        engine = screen.engine.get();
        manager = screen.manager;
        sf::Resources& resources = sf::Resources::Of(*engine);
        stand = resources.Instantiate("Lobby/LobbyPlayer")->GetComponent<LobbyPlayer>();
        looks = resources.Instantiate("PostProcessing/SceneLooks")
                    ->GetComponent<PostProcessingController>();
        ASSERT_TRUE(stand && looks);
    }

    Pixels Picture(const char* name) { return screen.Picture(name); }
    /// Mean colourfulness (largest minus smallest channel, 0..255) of the pixels where two
    /// pictures differ, in the first picture.
    static double ChromaWhereDifferent(const Pixels& a, const Pixels& b) {
        double sum = 0.0;
        size_t n = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4) {
            if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) +
                    std::abs(a[i + 2] - b[i + 2]) <
                24)
                continue;
            const int hi = std::max({a[i], a[i + 1], a[i + 2]});
            const int lo = std::min({a[i], a[i + 1], a[i + 2]});
            sum += hi - lo;
            ++n;
        }
        return n ? sum / static_cast<double>(n) : 0.0;
    }
    static size_t Changed(const Pixels& a, const Pixels& b) {
        size_t n = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) +
                    std::abs(a[i + 2] - b[i + 2]) >=
                24)
                ++n;
        return n;
    }

    sftest::GameWindow screen;
    sf::Engine* engine = nullptr;
    GameManager* manager = nullptr;
    LobbyPlayer* stand = nullptr;
    PostProcessingController* looks = nullptr;
};

TEST_F(LobbyPicture, AModelNotOwnedIsDrawnAsAGreySilhouetteAndInColourOnceBought) {
    Pixels empty = Picture("lobby_empty.png");
    stand->Select(ModelType::Thrower1);
    const Pixels dark = Picture("lobby_not_owned.png");
    manager->RegisterAvailableModel(ModelType::Thrower1);
    stand->Select(ModelType::Thrower1);
    const Pixels lit = Picture("lobby_owned.png");
    // The model covers a good part of the picture either way...
    const size_t area = static_cast<size_t>(270 * 480);
    EXPECT_GT(Changed(dark, empty), area / 50);
    EXPECT_GT(Changed(lit, empty), area / 50);
    // ...grey where it is not owned, in its colours where it is.
    const double grey = ChromaWhereDifferent(dark, empty);
    const double colour = ChromaWhereDifferent(lit, empty);
    EXPECT_LT(grey, 30.0);
    EXPECT_GT(colour, grey * 2.0);
}

TEST_F(LobbyPicture, TheShakesOfALookAndOfTheCameraChangeThePictureAndPassOff) {
    stand->Select(ModelType::Common1);
    looks->SetPostProcessingVolume("Main");
    engine->RunFor(1.2f);
    const Pixels calm = Picture("look_calm.png");
    const PostProcessingController::PostProcessingGroup& look = looks->GetCurrent();
    look.chromaticAberrationShaker->duration = 2.0f;
    look.lensDistortionShaker->duration = 2.0f;
    look.colorAdjustmentShaker->duration = 2.0f;
    look.chromaticAberrationShaker->Play();
    look.lensDistortionShaker->Play();
    look.colorAdjustmentShaker->Play();
    engine->RunFor(0.9f);  // near the lens's bell top
    const Pixels shaken = Picture("look_shaken.png");
    EXPECT_GT(Changed(shaken, calm), static_cast<size_t>(270 * 480 / 20));
    engine->RunFor(1.5f);
    const Pixels after = Picture("look_after.png");
    EXPECT_LT(Changed(after, calm), static_cast<size_t>(270 * 480 / 500));

    CameraManager::Instance()->Shake(2.0f, 6.0f, 2.0f);
    engine->RunFor(0.9f);
    const Pixels moved = Picture("camera_shaken.png");
    EXPECT_GT(Changed(moved, calm), static_cast<size_t>(270 * 480 / 200));
}

}  // namespace
