/*
 * Checks the lobby stand, which keeps a copy of every model and shows one at a time, in its own
 * colours when owned and as a dark silhouette when not. The game manager holds the templates and
 * the ownership, while the stand holds the copies with the original colour of each part. Tests
 * call Select and then read the copy's active state and part colours. A purchase has to be
 * registered with the game manager first, and a new Select then brings the colours back.
 */
#include <gtest/gtest.h>

#include "app/GameManager.h"
#include "match/MatchWorld.h"
#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "presentation/LobbyPlayer.h"
#include "runners/Model.h"

namespace {

using ModelType = ModelDatabase::ModelType;

/// The authored stand in a main scene, beside the application object with a fresh profile
/// (which owns only the first model).
class LobbyStand : public ::testing::Test {
protected:
    LobbyStand() {
        sf::Node* node = sf::Resources::Of(world.engine).Instantiate("Lobby/LobbyPlayer");
        // GoogleTest's fatal assertions cannot be used in a constructor, so a failed load just
        // leaves `stand` null and the first test asserts on it.
        if (node)
            stand = node->GetComponent<LobbyPlayer>();
    }
    // Refers to the stand's own record rather than a copy, so a reference taken once also shows
    // the effect of later Select calls. The type must be one the stand holds.
    const LobbyPlayer::Data& Copy(ModelType type) { return *stand->Find(type); }
    static bool Shown(const LobbyPlayer::Data& data) {
        return data.model->node()->activeInHierarchy();
    }
    /// Every part painted in its own colour, or every part in `color`.
    static bool AllOwnColors(const LobbyPlayer::Data& data) {
        // An empty part list would pass here and in AllPainted; the first test rules that out by
        // requiring more than 5 parts for each model.
        for (const auto& part : data.parts)
            if (part.renderer->GetColor() != part.originColor)
                return false;
        return true;
    }
    static bool AllPainted(const LobbyPlayer::Data& data, const sf::Color& color) {
        for (const auto& part : data.parts)
            if (part.renderer->GetColor() != color)
                return false;
        return true;
    }

    matchtest::MatchWorld world;
    LobbyPlayer* stand = nullptr;
};

TEST_F(LobbyStand, HoldsAHiddenCopyOfEveryModelWithItsOwnPartsAndHidesTheEffect) {
    ASSERT_NE(stand, nullptr);
    const auto& models = world.gameManager->GetAllModels();
    ASSERT_EQ(models.size(), 15u);
    for (const auto& [type, model] : models) {
        const LobbyPlayer::Data* copy = stand->Find(type);
        ASSERT_NE(copy, nullptr) << ModelDatabase::ToString(type);
        ASSERT_TRUE(copy->model);
        EXPECT_NE(copy->model.get(), model);  // a copy, not the template
        EXPECT_EQ(copy->model->node()->parent(), stand->node());
        EXPECT_FALSE(copy->model->node()->activeSelf());
        EXPECT_EQ(copy->model->modelType, type);
        std::vector<sf::MeshRenderer*> templateParts;
        model->node()->GetComponentsInChildren(templateParts, true);
        // The loop below pairs parts by index, so equal counts come first, and the copy has to
        // list its parts in the same order as the template.
        ASSERT_EQ(copy->parts.size(), templateParts.size());
        ASSERT_GT(copy->parts.size(), 5u);
        for (size_t i = 0; i < templateParts.size(); ++i) {
            // Separate renderers are what allow a copy to be darkened without recolouring the
            // template.
            EXPECT_NE(copy->parts[i].renderer.get(), templateParts[i]);
            EXPECT_EQ(copy->parts[i].originColor, templateParts[i]->GetColor());
        }
    }
    EXPECT_FALSE(stand->buyParticle->activeSelf());
    EXPECT_EQ(stand->GetSelected(), nullptr);
}

TEST_F(LobbyStand, AnOwnedModelShowsInItsColoursAndOneNotOwnedAsADarkSilhouette) {
    // The two preconditions fix one owned and one unowned model; without them the colour checks
    // would prove nothing.
    ASSERT_TRUE(world.gameManager->IsAvailableModel(ModelType::Common1));
    ASSERT_FALSE(world.gameManager->IsAvailableModel(ModelType::Thrower2));
    stand->Select(ModelType::Common1);
    EXPECT_EQ(stand->GetSelected(), Copy(ModelType::Common1).model.get());
    EXPECT_TRUE(Shown(Copy(ModelType::Common1)));
    EXPECT_TRUE(AllOwnColors(Copy(ModelType::Common1)));

    stand->Select(ModelType::Thrower2);
    const LobbyPlayer::Data& dark = Copy(ModelType::Thrower2);
    EXPECT_TRUE(Shown(dark));
    EXPECT_FALSE(Shown(Copy(ModelType::Common1)));
    const sf::Color grey(70.0f / 255.0f, 70.0f / 255.0f, 70.0f / 255.0f, 1.0f);
    EXPECT_EQ(LobbyPlayer::kNotOwnedColor, grey);
    EXPECT_TRUE(AllPainted(dark, grey));  // hidden parts too, so none shows when it appears
    // The templates keep their colours.
    std::vector<sf::MeshRenderer*> templateParts;
    world.gameManager->GetModel(ModelType::Thrower2)
        ->node()
        ->GetComponentsInChildren(templateParts, true);
    // originColor was recorded from the template, so a match shows that painting the silhouette
    // did not reach the template.
    for (size_t i = 0; i < templateParts.size(); ++i)
        EXPECT_EQ(templateParts[i]->GetColor(), dark.parts[i].originColor);

    // Back to the first: its own colours, and the silhouette is put away restored.
    stand->Select(ModelType::Common1);
    EXPECT_TRUE(Shown(Copy(ModelType::Common1)));
    EXPECT_TRUE(AllOwnColors(Copy(ModelType::Common1)));
    EXPECT_FALSE(Shown(dark));
    EXPECT_TRUE(AllOwnColors(dark));
}

TEST_F(LobbyStand, BuyingTheShownModelPlaysTheEffectAndTheNextSelectShowsItsColours) {
    stand->Select(ModelType::Tank3);
    const LobbyPlayer::Data& tank = Copy(ModelType::Tank3);
    ASSERT_TRUE(AllPainted(tank, LobbyPlayer::kNotOwnedColor));
    world.gameManager->RegisterAvailableModel(ModelType::Tank3);
    stand->OpenBuyEffect();
    ASSERT_TRUE(stand->buyParticle->activeSelf());
    EXPECT_TRUE(stand->buyParticle->GetComponent<sf::ParticleSystem>()->IsPlaying());
    // Selects the type that is already selected: Select has to look at the ownership again instead
    // of returning early for an unchanged choice.
    stand->Select(ModelType::Tank3);
    EXPECT_TRUE(Shown(tank));
    EXPECT_TRUE(AllOwnColors(tank));

    // The copy stands still on the stand while it is shown (no falling under gravity), and the
    // effect puts itself away once it has played.
    const glm::vec3 place = tank.model->node()->position();
    // Long enough for the effect to finish and for any fall to become visible.
    world.engine.RunFor(3.0f);
    EXPECT_NEAR(glm::distance(tank.model->node()->position(), place), 0.0f, 1e-5f);
    EXPECT_FALSE(stand->buyParticle->activeSelf());
}

TEST_F(LobbyStand, AKindTheCatalogueDoesNotHoldLeavesTheStandEmpty) {
    // Puts a model on the stand first so there is something to clear away. Runner1 is not owned in
    // the fresh profile, so the colour check at the end also shows its silhouette was undone.
    stand->Select(ModelType::Runner1);
    stand->Select(ModelType::None);
    EXPECT_EQ(stand->GetSelected(), nullptr);
    EXPECT_FALSE(Shown(Copy(ModelType::Runner1)));
    EXPECT_TRUE(AllOwnColors(Copy(ModelType::Runner1)));
}

}  // namespace
