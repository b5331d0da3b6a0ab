// The application object's road, headless with a fixed frame time: start-up, title, lobby, a
// match and back, with the profile read back from the real store in a temporary folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "RoadWorld.h"
#include "StoredProfile.h"
#include "TempFolder.h"
#include "app/Account.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/services/LocalReview.h"
#include "presentation/CameraManager.h"
#include "runners/Player.h"
#include "ui/UIBonusReward.h"
#include "ui/UIGame.h"
#include "ui/UIPanelController.h"
#include "ui/UIPanelGameClear.h"
#include "ui/UIPanelStageInfo.h"

namespace {

namespace fs = std::filesystem;
using apptest::ReadStoredProfile;
using apptest::RoadWorld;
using State = GameManager::GameState;

float Music(const RoadWorld& world) {
    return world.manager->BGM->volume;
}

TEST(GameRoad, AFirstStartSavesADefaultProfileOpensTheTitleAndThenAppliesTheStoredVolumes) {
    sftest::TempFolder temp;
    RoadWorld world(temp / "profile");
    GameManager& manager = *world.manager;
    // Before the first frame: the default profile is stored, the title is up, the camera in
    // its lobby view, the music at its authored volume.
    EXPECT_TRUE(fs::exists(temp / "profile" / "data_1.rec"));
    EXPECT_EQ(manager.GetGameState(), State::Title);
    EXPECT_TRUE(world.title().node()->activeInHierarchy());
    EXPECT_FALSE(world.lobby().node()->activeInHierarchy());
    EXPECT_EQ(CameraManager::Instance()->GetMode(), CameraController::CameraMode::Lobby);
    EXPECT_FLOAT_EQ(manager.GetOriginBGMVolume(), 0.8f);
    EXPECT_FLOAT_EQ(Music(world), 0.8f);
    EXPECT_TRUE(manager.BGM->isPlaying());
    AudioManager& audio = manager.GetAudioManager();
    EXPECT_FLOAT_EQ(audio.GetVolumeDecibels("BGMVolume"), 0.0f);

    world.engine.Frame();
    // The stored volumes, 0.5 each, reach the mixer (about -6 dB); the music source keeps
    // its own volume.
    EXPECT_NEAR(audio.GetVolumeDecibels("BGMVolume"), 20.0f * std::log10(0.5f), 0.1f);
    EXPECT_NEAR(audio.GetVolumeDecibels("EffectVolume"), 20.0f * std::log10(0.5f), 0.1f);
    EXPECT_FLOAT_EQ(Music(world), 0.8f);
    EXPECT_FLOAT_EQ(manager.GetBGMVolume(), 0.5f);
}

TEST(GameRoad, TitleToLobbyToAMatchAndBackSavesWhileCoveredAndFadesTheMusic) {
    sftest::TempFolder temp;
    const fs::path profile = temp / "profile";
    RoadWorld world(profile);
    GameManager& manager = *world.manager;
    world.engine.Frame();

    world.Tap(*world.title().btnTouchToStart->node());
    EXPECT_EQ(manager.GetGameState(), State::Lobby);
    ASSERT_TRUE(world.RunUntil([&] { return !world.title().node()->activeInHierarchy(); }, 1.0f));
    EXPECT_TRUE(world.lobby().node()->activeInHierarchy());
    world.engine.RunFor(0.5f);  // the lobby has faded in and takes touches

    manager.AddGold(50);  // changed in the lobby: stored only at the next save
    EXPECT_EQ(ReadStoredProfile(profile).gold, 0);

    world.Tap(*world.lobby().btnGameStart->node());
    UIPanelStageInfo& stagePanel = *world.lobby().panelController->panelStageInfo;
    ASSERT_TRUE(stagePanel.node()->activeInHierarchy());
    world.Tap(*stagePanel.btnGameStart->node());
    // The cover closes over the lobby first; the music fades out meanwhile.
    EXPECT_TRUE(world.Covered());
    EXPECT_EQ(manager.GetGameState(), State::Lobby);
    EXPECT_LT(Music(world), 0.8f);
    ASSERT_TRUE(world.RunUntil([&] { return manager.GetGameState() == State::Game; }, 1.0f));
    EXPECT_FALSE(manager.lobbyMap->activeSelf());
    EXPECT_FALSE(manager.lobbyPlayer->activeSelf());
    ASSERT_TRUE(world.RunUntil([&] { return world.Match() && !world.Covered(); }, 10.0f));
    ASSERT_TRUE(world.RunUntil([&] { return !manager.IsBGMFading(); }, 2.0f));
    EXPECT_FLOAT_EQ(Music(world), 0.0f);
    Ingame& match = *world.Match();
    EXPECT_EQ(world.engine.activeScene()->name(), "Course1");

    // Won at once: the clear panel comes 1.5 s later and leads back to the lobby.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            return match.IsState(Ingame::GameState::GameReady) && match.GetPlayer()->GetModel();
        },
        10.0f));
    ASSERT_TRUE(world.RunUntil([&] { return match.IsState(Ingame::GameState::GameStart); }, 10.0f));
    match.GetPlayer()->TransitionToState("goal");
    UIPanelGameClear& clear = *match.GetUIGame()->panelGameClear;
    ASSERT_TRUE(
        world.RunUntil([&] { return clear.state == Brindle::UI::UIBase::State::Opened; }, 3.0f));
    world.engine.RunFor(0.5f);
    EXPECT_EQ(manager.GetCurrentMaxDifficultyDataIndex(), 2);  // the clear panel unlocks
    const int reward = manager.GetCurrentDifficultyData()->reward;
    world.Tap(*clear.btnExit->node());

    // Saved while the screen is covered on the way back.
    ASSERT_TRUE(world.RunUntil([&] { return ReadStoredProfile(profile).playCount == 1; }, 1.0f));
    const Account::Data saved = ReadStoredProfile(profile);
    EXPECT_TRUE(world.Covered());
    EXPECT_EQ(saved.gold, 50 + reward);
    EXPECT_EQ(saved.maxDifficultyIndex, 2);
    EXPECT_EQ(CameraManager::Instance()->GetMode(), CameraController::CameraMode::Lobby);

    // The course goes with everything in it; the lobby comes back, the music fades in, and
    // the cover opens 2 s later.
    ASSERT_TRUE(world.RunUntil([&] { return manager.GetGameState() == State::Lobby; }, 2.0f));
    EXPECT_EQ(world.engine.GetSceneByName("Course1"), nullptr);
    EXPECT_EQ(world.engine.activeScene()->name(), "Main");
    EXPECT_TRUE(manager.lobbyMap->activeSelf());
    EXPECT_TRUE(manager.lobbyPlayer->activeSelf());
    EXPECT_TRUE(world.lobby().node()->activeInHierarchy());
    const double back = world.engine.time();
    ASSERT_TRUE(world.RunUntil([&] { return !world.Covered(); }, 4.0f));
    EXPECT_NEAR(world.engine.time() - back, 2.0 + 0.47, 0.1);
    EXPECT_FLOAT_EQ(Music(world), 0.8f);
    // Play count 1 is odd: no review asked for.
    EXPECT_EQ(world.services->review().requestCount(), 0);
}

TEST(GameRoad, TheMusicFadeAlwaysRunsTheWholeRangeAndANewFadeReplacesTheRunningOne) {
    RoadWorld world;
    GameManager& manager = *world.manager;
    world.engine.Frame();
    world.manager->StartLobby();
    world.manager->StartGame();
    // The first step is made at once: 0.8 - 0.8 / 60.
    EXPECT_NEAR(Music(world), 0.8f - 0.8f / 60.0f, 1e-5f);
    int frames = 1;
    while (manager.IsBGMFading() && frames < 200) {
        world.engine.Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1);  // 1 s for 0.8 at 0.8 per second
    EXPECT_FLOAT_EQ(Music(world), 0.0f);

    ASSERT_TRUE(world.RunUntil([&] { return world.Match() && !world.Covered(); }, 10.0f));
    manager.DestroyGame();
    ASSERT_TRUE(world.RunUntil([&] { return manager.GetGameState() == State::Lobby; }, 3.0f));
    world.engine.RunFor(0.3f);
    EXPECT_NEAR(Music(world), 0.8f * (0.3f + 1.0f / 60.0f), 0.02f);
    // Starting again during the fade-in: it stops, and the fade-out starts from the top.
    manager.StartGame();
    EXPECT_NEAR(Music(world), 0.8f - 0.8f / 60.0f, 1e-5f);
    world.engine.RunFor(1.1f);
    EXPECT_FLOAT_EQ(Music(world), 0.0f);
}

/// A millisecond part of the time whose seeded draw offers the bonus box, and one whose draw
/// does not.
struct Draws {
    int offers = -1, doesNot = -1;
    Draws() {
        for (int ms = 0; ms < 1000 && (offers < 0 || doesNot < 0); ++ms) {
            sf::Random random(static_cast<uint64_t>(ms));
            (random.Range(0.0f, 100.0f) <= GameManager::ADS_BONUS_CHANCE ? offers : doesNot) = ms;
        }
    }
};

TEST(GameRoad, TheBonusBoxIsOfferedOnTheDrawSeededFromTheClockForTwoMinutes) {
    const Draws draws;
    ASSERT_GE(draws.offers, 0);
    ASSERT_GE(draws.doesNot, 0);
    RoadWorld world;
    world.manager->StartLobby();
    world.RunUntil([] { return false; }, 0.6f);
    UIBonusReward& bonus = *world.ui().bonusReward;

    world.clock->Set(1'700'000'000'000 + draws.doesNot);
    world.ui().TryOpenADSBonusReward();
    EXPECT_FALSE(bonus.IsOpened());

    world.clock->Set(1'700'000'000'000 + draws.offers);
    world.ui().TryOpenADSBonusReward();
    EXPECT_TRUE(bonus.IsOpened());
    // The shared generator was seeded with the millisecond part and drawn once.
    sf::Random expected(static_cast<uint64_t>(draws.offers));
    expected.Range(0.0f, 100.0f);
    EXPECT_EQ(world.engine.random().NextU32(), expected.NextU32());

    // Offered already: the draw is made again, nothing more opens, the first time limit holds.
    world.engine.RunFor(60.0f);
    world.ui().TryOpenADSBonusReward();
    world.engine.RunFor(59.9f);
    EXPECT_TRUE(bonus.IsOpened());
    world.engine.RunFor(0.2f);
    EXPECT_FALSE(bonus.IsOpened());
}

TEST(GameRoad, TheBonusBoxIsDrawnBehindTheCoverTwoSecondsAfterTheReturn) {
    RoadWorld world;
    world.clock->Set(1'700'000'000'000 + Draws().offers);
    world.manager->StartLobby();
    ASSERT_NE(world.EnterMatch(1), nullptr);
    world.manager->DestroyGame();
    UIBonusReward& bonus = *world.ui().bonusReward;
    ASSERT_TRUE(world.RunUntil([&] { return bonus.IsOpened(); }, 5.0f));
    EXPECT_TRUE(world.Covered());  // offered before the cover opens
    ASSERT_TRUE(world.RunUntil([&] { return !world.Covered(); }, 1.0f));
    EXPECT_TRUE(bonus.IsOpened());
}

/// Returns from matches at play counts 1, 2, 3, 4 and counts the review requests.
std::vector<int> ReviewRequestsAtCounts(RoadWorld& world, int from, int to) {
    std::vector<int> requests;
    world.manager->StartLobby();
    for (int count = from; count <= to; ++count) {
        if (!world.EnterMatch(1))
            throw std::runtime_error("the match did not start");
        while (world.manager->GetPlayCount() < count)
            world.manager->AddPlayCount();
        if (!world.ReturnToLobby())
            throw std::runtime_error("the lobby did not come back");
        world.engine.RunFor(0.2f);  // the review service answers in a later frame
        requests.push_back(world.services->review().requestCount());
    }
    return requests;
}

TEST(GameRoad, TheReviewIsAskedForOnEverySecondReturnUntilOneLaunchSucceeds) {
    {
        sf::ServiceSettings failing = apptest::ShippedSettings();
        failing.review.alwaysFails = true;
        RoadWorld world(std::nullopt, failing);
        EXPECT_EQ(ReviewRequestsAtCounts(world, 1, 4), (std::vector<int>{0, 1, 1, 2}));
        EXPECT_FALSE(world.manager->IsWirteReview());
    }
    // Leaving the very first match (play count 0) asks; once launched, never again.
    RoadWorld world;
    EXPECT_EQ(ReviewRequestsAtCounts(world, 0, 2), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(world.manager->IsWirteReview());
}

TEST(GameRoad, PausingAndQuittingSaveResumingDoesNot) {
    sftest::TempFolder temp;
    const fs::path profile = temp / "profile";
    RoadWorld world(profile);
    world.engine.Frame();
    world.manager->AddGold(10);
    world.engine.SendApplicationPause(true);
    EXPECT_EQ(ReadStoredProfile(profile).gold, 10);
    world.manager->AddGold(5);
    world.engine.SendApplicationPause(false);
    EXPECT_EQ(ReadStoredProfile(profile).gold, 10);
    world.manager->Quit();
    EXPECT_EQ(ReadStoredProfile(profile).gold, 15);
    EXPECT_TRUE(world.engine.quitRequested());
    world.manager->AddGold(1);
    world.engine.SendApplicationQuit();
    EXPECT_EQ(ReadStoredProfile(profile).gold, 16);
}

TEST(GameRoad, TheGameSpeedSoundsPlayAtARandomPitchInTheirRangeAtFullVolume) {
    RoadWorld world;
    for (int i = 0; i < 20; ++i) {
        sf::AudioSource* source = world.manager->PlaySoundRandomPitchByGameSpeed(
            AudioManager::SoundType::Effect, "sfx_fall", 0.9f, 1.1f, 30);
        ASSERT_NE(source, nullptr);
        EXPECT_GE(source->pitch, 0.9f);
        EXPECT_LE(source->pitch, 1.1f);
        EXPECT_FLOAT_EQ(source->volume, 1.0f);
    }
}

}  // namespace
