#include <gtest/gtest.h>

#include "GameWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "presentation/LobbyPlayer.h"
#include "presentation/PostProcessingController.h"
#include "ui/UIBonusReward.h"
#include "ui/UIBoxOpener.h"
#include "ui/UIPanelGoldADS.h"
#include "ui/UIPanelRewardBoxADS.h"

namespace {

using Pixels = std::vector<uint8_t>;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

/// The reward screens over the lobby's stand, in a window. Pictures are saved under
/// $STILLFIRE_SHOT_DIR when set, to look at by eye.
class RewardPicture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = screen.Open(kWidth, kHeight); !why.empty())
            GTEST_SKIP() << why;
        engine = screen.engine.get();
        sf::Resources& resources = sf::Resources::Of(*engine);
        resources.Instantiate("Lobby/LobbyPlayer")
            ->GetComponent<LobbyPlayer>()
            ->Select(ModelDatabase::ModelType::Common1);
        resources.Instantiate("PostProcessing/SceneLooks")
            ->GetComponent<PostProcessingController>()
            ->SetPostProcessingVolume("Main");

        sf::Node* lobby = engine->CreateNode("Lobby");
        lobby->AddComponent<sf::ui::Canvas>();
        engine->CreateNode("EventSystem")->AddComponent<sf::ui::EventSystem>();
        bonus = resources.Instantiate("UI/BonusReward", lobby)->GetComponent<UIBonusReward>();
        gold = resources.Instantiate("UI/PanelGoldADS", lobby)->GetComponent<UIPanelGoldADS>();
        ASSERT_TRUE(bonus && gold);
        engine->RunFor(0.5f);
    }
    Pixels Picture(const char* name) { return screen.Picture(name); }
    /// The colour at a point of the picture, y down as on the screen.
    static glm::ivec3 At(const Pixels& p, float fx, float fy) {
        const int x = static_cast<int>(fx * (kWidth - 1));
        const int y = static_cast<int>(fy * (kHeight - 1));
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
        return {p[i], p[i + 1], p[i + 2]};
    }
    /// Share of the pixels that are gold: bright, red and green well above blue.
    static double GoldShare(const Pixels& p) {
        size_t n = 0;
        for (size_t i = 0; i + 3 < p.size(); i += 4)
            if (p[i] > 200 && p[i + 1] > 140 && p[i + 2] < 120)
                ++n;
        return static_cast<double>(n) / (p.size() / 4.0);
    }

    sftest::GameWindow screen;
    sf::Engine* engine = nullptr;
    UIBonusReward* bonus = nullptr;
    UIPanelGoldADS* gold = nullptr;
};

TEST_F(RewardPicture, TheGiftThePanelsAndTheOpeningBoxShowOverTheLobby) {
    const Pixels lobby = Picture("reward_lobby.png");
    bonus->Open(GameManager::ADS_BONUS_TIME_LIMIT);
    engine->RunFor(3.0f);
    const Pixels gift = Picture("reward_gift.png");
    // The gift button at the right edge, under the lobby's top bar: its frame is gold.
    EXPECT_GT(GoldShare(gift), GoldShare(lobby) + 0.005);

    bonus->panelRewardBoxADS->Open();
    const Pixels offer = Picture("reward_offer.png");
    // The card's dark face in the middle, the dimmed lobby at the edge.
    const glm::ivec3 card = At(offer, 0.2f, 0.45f);
    EXPECT_LT(std::max({card.x, card.y, card.z}), 70);
    EXPECT_GT(card.z, card.x);
    bonus->panelRewardBoxADS->Close();

    gold->Open();
    const Pixels panel = Picture("reward_gold.png");
    EXPECT_GT(GoldShare(panel), 0.03);

    gold->boxOpener->Open([] {});
    engine->RunFor(0.5f);
    const Pixels falling = Picture("reward_box_falling.png");
    engine->RunFor(0.8f);
    const Pixels hovering = Picture("reward_box_hovering.png");
    engine->RunFor(0.6f);
    const Pixels opening = Picture("reward_box_opening.png");
    // The box stands in the middle of the dimmed screen; opened, its light and coins burst out.
    const glm::ivec3 box = At(hovering, 0.4f, 0.6f);
    EXPECT_GT(box.x, 150);
    EXPECT_LT(box.y, 110);
    EXPECT_GT(GoldShare(opening), GoldShare(hovering) * 1.5);
    EXPECT_NE(falling, hovering);
}

}  // namespace
