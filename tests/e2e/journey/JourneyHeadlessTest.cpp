// The journey of a new player without a window: the main scene in-process on a 540 x 960
// screen with a fixed frame time, the profile in a temporary folder, and the very script the
// windowed journey plays, read by the input script reader and pressed through the widgets'
// pointer dispatcher. Every press must land on the widget the touch table names; at each of
// the script's pictures the game is where the picture should show it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "Journey.h"
#include "TempFolder.h"
#include "app/PlayerOptions.h"
#include "app/RoadWorld.h"
#include "app/StoredProfile.h"
#include "framework/SceneController.h"
#include "match/GameDifficultyData.h"
#include "match/Ingame.h"
#include "match/bot/PlayerBot.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/services/LocalAdvertising.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "ui/UIBackKey.h"
#include "ui/UIGame.h"
#include "ui/UILobby.h"
#include "ui/UIModelSelector.h"
#include "ui/UIPanelController.h"
#include "ui/UIPanelGameOption.h"
#include "ui/UIPanelGoldADS.h"
#include "ui/UIPanelOKBox.h"
#include "ui/UIPanelOption.h"
#include "ui/UIPanelStageInfo.h"
#include "ui/UITutorial.h"

namespace {

namespace fs = std::filesystem;
using apptest::RoadWorld;
using Model = ModelDatabase::ModelType;
constexpr glm::vec2 kWindow{540, 960};

/// An active node by a path of names from a named ancestor ("Lobby/Play"), or null.
const sf::Node* FindActive(const sf::Node& node, const std::string& first,
                           const std::string& rest) {
    if (!node.activeInHierarchy())
        return nullptr;
    if (node.name() == first) {
        const sf::Node* found = rest.empty() ? &node : node.Find(rest);
        if (found && found->activeInHierarchy())
            return found;
    }
    for (const auto& child : node.children())
        if (const sf::Node* found = FindActive(*child, first, rest))
            return found;
    return nullptr;
}

/// Whether the widget at `path` is the topmost one under `at` (window pixels) now, itself or
/// by a part of it.
bool WidgetUnder(sf::Engine& engine, const std::string& path, glm::vec2 at) {
    const sf::ui::Graphic* hit = sf::ui::UISystem::Of(engine).Raycast(at);
    if (!hit)
        return false;
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    std::vector<sf::Scene*> scenes;
    for (const auto& scene : engine.scenes())
        scenes.push_back(scene.get());
    scenes.push_back(&engine.persistentScene());
    for (const sf::Scene* scene : scenes)
        for (const auto& root : scene->roots())
            if (const sf::Node* widget = FindActive(*root, first, rest))
                return hit->node() == widget || hit->node()->IsChildOf(widget);
    return false;
}

/// A game on the profile folder with the script added to its input: the bot plays every match
/// (as `--bot` does in a window), and every press is checked against the touch table.
struct ScriptedGame {
    ScriptedGame(const fs::path& profile, const std::string& text) : world(profile) {
        script = &world.input().AddSource<sf::ScriptedInputSource>();
        EXPECT_TRUE(script->Load(text));
        script->isShown = [this](std::string_view name) {
            return sf::ui::IsOnScreen(world.engine, name);
        };
        courseListener =
            Brindle::SceneController::onSceneLoaded().AddListener([this](sf::Scene& s) {
                if (Ingame* match = FindMatch(s))
                    world.engine.CreateNodeIn(s, "PlayerBot")
                        ->AddComponent<PlayerBot>()
                        ->Setup(match, 1u * 7919u + 17u);  // the window's bot of seed 1
            });
        pressListener = world.input().onPolled.AddListener([this] {
            for (const sf::Pointer& p : world.input().pointers()) {
                if (!p.down)
                    continue;
                const journey::Spot* spot = journey::SpotAt(p.position, kWindow);
                ASSERT_NE(spot, nullptr)
                    << "a press outside the table at " << p.position.x << ", " << p.position.y;
                EXPECT_TRUE(WidgetUnder(world.engine, spot->widget, p.position))
                    << spot->widget << " is not on top under the press at " << world.engine.time()
                    << " s";
            }
        });
    }
    ~ScriptedGame() {
        Brindle::SceneController::onSceneLoaded().RemoveListener(courseListener);
        world.input().onPolled.RemoveListener(pressListener);
    }

    /// Plays until the game quits, calling `check` at each picture the script asks for.
    void Play(const std::function<void(const std::string&)>& check, float limit) {
        std::vector<std::string> seen;
        while (!world.engine.quitRequested() && world.engine.time() < limit) {
            world.engine.Frame();
            for (const std::string& name : script->TakeScreenshots()) {
                SCOPED_TRACE(name);
                seen.push_back(name);
                check(name);
            }
        }
        EXPECT_TRUE(world.engine.quitRequested())
            << "the script is stuck at line " << (script->waiting() ? script->waiting()->line : 0);
        EXPECT_TRUE(script->finished());
    }

    RoadWorld world;
    sf::ScriptedInputSource* script = nullptr;
    sf::ListenerId courseListener = 0, pressListener = 0;
};

std::string Label(const sf::Ref<sf::ui::Text>& text) {
    return text ? text->text : "";
}

UIGame& Hud(RoadWorld& w) {
    UIGame* hud = w.engine.FindComponent<UIGame>();
    if (!hud)
        throw std::runtime_error("no match's HUD");
    return *hud;
}

/// The tutorial that plays over the race.
UITutorial& RaceTutorial(RoadWorld& w) {
    return *Hud(w).node()->Find("Tutorial")->GetComponent<UITutorial>();
}

TEST(JourneyHeadless, ANewPlayerEarnsBuysWinsDoublesSetsTheMusicQuitsAndFindsItAllAgain) {
    sftest::TempFolder temp;
    const fs::path profile = temp / "profile";
    {
        ScriptedGame game(profile, journey::FirstRunScript(kWindow));
        RoadWorld& w = game.world;
        GameManager& manager = *w.manager;
        UILobby& lobby = w.lobby();
        UIPanelController& panels = *lobby.panelController;
        const std::map<std::string, std::function<void()>> checks = {
            {"ad",
             [&] {
                 // The press on the gold panel's close button under the video did nothing.
                 EXPECT_TRUE(w.services->advertising().showing());
                 EXPECT_TRUE(panels.panelGoldADS->node()->activeSelf());
                 EXPECT_EQ(manager.GetGold(), 0);
             }},
            {"box", [&] { EXPECT_EQ(manager.GetGold(), 0); }},  // it pays once open
            {"notowned",
             [&] {
                 EXPECT_EQ(manager.GetGold(), 200);
                 EXPECT_FALSE(panels.panelGoldADS->node()->activeSelf());
                 EXPECT_EQ(manager.GetCurrentModel(), Model::Common1);
                 EXPECT_FALSE(lobby.btnGameStart->node()->activeSelf());
             }},
            {"bought",
             [&] {
                 EXPECT_EQ(manager.GetGold(), 0);
                 EXPECT_TRUE(manager.IsAvailableModel(Model::Common2));
                 EXPECT_EQ(manager.GetCurrentModel(), Model::Common2);
                 EXPECT_TRUE(lobby.btnGameStart->node()->activeSelf());
                 // Saved at once.
                 EXPECT_EQ(apptest::ReadStoredProfile(profile).currentModel, Model::Common2);
             }},
            {"stage", [&] { EXPECT_EQ(panels.panelStageInfo->GetSelected(), 1); }},
            {"clear",
             [&] {
                 EXPECT_EQ(manager.GetGold(), 100);
                 EXPECT_EQ(manager.GetCurrentMaxDifficultyDataIndex(), 2);
             }},
            {"tutorial",
             [&] {
                 EXPECT_TRUE(RaceTutorial(w).IsPlaying());
                 EXPECT_TRUE(RaceTutorial(w).IsCardOpen());
                 EXPECT_FALSE(RaceTutorial(w).ShowsKeys());  // touches so far
             }},
            {"tutorialrun", [&] { EXPECT_EQ(RaceTutorial(w).GetShownStep(), 0); }},
            {"doubled", [&] { EXPECT_EQ(manager.GetGold(), 200); }},
            {"retry",
             [&] {
                 // Straight into stage 1 again, as the lobby's start would; seen once, the
                 // tutorial stays away.
                 EXPECT_EQ(manager.GetGameState(), GameManager::GameState::Game);
                 EXPECT_EQ(manager.GetCurrentDifficultyData()->index, 1);
                 EXPECT_EQ(manager.GetPlayCount(), 1);
                 EXPECT_FALSE(manager.IsTutorialDue());
                 EXPECT_FALSE(RaceTutorial(w).IsPlaying());
                 EXPECT_FALSE(RaceTutorial(w).IsCardOpen());
             }},
            {"pause",
             [&] {
                 EXPECT_TRUE(manager.IsPaused());
                 EXPECT_EQ(w.engine.timeScale(), 0.0f);
                 EXPECT_TRUE(Hud(w).panelOption->IsPausing());
             }},
            {"resumed",
             [&] {
                 EXPECT_FALSE(manager.IsPaused());
                 EXPECT_FALSE(Hud(w).panelOption->node()->activeSelf());
             }},
            {"leavebox",
             [&] {
                 EXPECT_TRUE(manager.IsPaused());
                 EXPECT_TRUE(Hud(w).panelOption->panelGameExitOKBox->node()->activeSelf());
             }},
            {"lobbyafter",
             [&] {
                 EXPECT_EQ(manager.GetGameState(), GameManager::GameState::Lobby);
                 EXPECT_FALSE(manager.IsPaused());
                 EXPECT_EQ(Label(lobby.textGold), "200");
                 EXPECT_EQ(manager.GetPlayCount(), 1);  // the match left has no result
             }},
            {"stage2", [&] { EXPECT_EQ(panels.panelStageInfo->GetSelected(), 2); }},
            {"options",
             [&] {
                 EXPECT_FLOAT_EQ(manager.GetBGMVolume(), 0.25f);
                 EXPECT_EQ(Label(panels.panelOption->textBGMVolume), "25%");
             }},
        };
        game.Play(
            [&](const std::string& name) {
                if (const auto check = checks.find(name); check != checks.end())
                    check->second();
            },
            600.0f);
    }
    journey::ExpectTheProfileAsTheJourneyLeftIt(profile);

    // The second run shows what the first left.
    ScriptedGame again(profile, journey::SecondRunScript(kWindow));
    RoadWorld& w = again.world;
    UIPanelController& panels = *w.lobby().panelController;
    again.Play(
        [&](const std::string& name) {
            if (name == "lobby") {
                EXPECT_EQ(Label(w.lobby().textGold), "200");
                const auto* selector = w.engine.FindComponent<UIModelSelector>();
                ASSERT_NE(selector, nullptr);
                EXPECT_EQ(Label(selector->textTitle), "Jogger");
            } else if (name == "stage") {
                EXPECT_EQ(panels.panelStageInfo->GetSelected(), 2);
                EXPECT_EQ(Label(panels.panelStageInfo->textStageIndex), "2");
            } else if (name == "options") {
                EXPECT_FLOAT_EQ(panels.panelOption->bgmVolumeBar->GetValue(), 0.25f);
                EXPECT_EQ(Label(panels.panelOption->textBGMVolume), "25%");
            } else if (name == "controls") {
                EXPECT_TRUE(w.manager->GetOptions().leftHanded);
            } else if (name == "lefthanded") {
                // The joystick's area is on the right, the attack button on the left.
                const sf::ui::RectTransform* area =
                    Hud(w).joystick->node()->GetComponent<sf::ui::RectTransform>();
                EXPECT_FLOAT_EQ(area->anchorMin.x, 0.36f);
                EXPECT_LT(sf::ui::FrameOf(*Hud(w).btnAttack->node()).rect.x, kWindow.x / 2);
            } else if (name == "quitbox") {
                const UIBackKey* back = w.engine.FindComponent<UIBackKey>();
                ASSERT_NE(back, nullptr);
                EXPECT_TRUE(back->quitBox->node()->activeSelf());
            }
        },
        200.0f);
    journey::ExpectTheProfileAsTheJourneyLeftIt(profile);
    EXPECT_TRUE(
        PlayerOptions::FromText(apptest::ReadStoredText(profile, PlayerOptions::KEY)).leftHanded);
}

}  // namespace
