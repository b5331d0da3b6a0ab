/*
 * Plays the model shop the way a player does, with taps on a lobby built over a real application
 * object, and checks the profile, the screen and the button sound after them. The fixture builds
 * the world, prepares the profile, then builds the lobby on that world's engine. Its helpers turn
 * screen state into yes-or-no answers, and listeners on the static account events record gold and
 * character changes. A purchase runs from the selector's info button to the panel, its buy button
 * and the confirmation box. Two tests at the end need no lobby: one drives the box alone, the
 * other measures the screen templates.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NodeTree.h"
#include "ShopLobby.h"
#include "TempFolder.h"
#include "app/Account.h"
#include "app/AppWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "runners/Model.h"
#include "ui/framework/UIButtonBase.h"

namespace {

using ModelType = ModelDatabase::ModelType;
using shoptest::Shop;

// Counting plays of this clip shows whether a tap reached a button: a touch that passes through a
// hidden arrow leaves the count unchanged.
constexpr const char* kButtonSound = "sfx_ui_button_down";

// A null node counts as not shown, and so does an active node under an inactive parent.
bool Shown(const sf::Node* node) {
    return node && node->activeInHierarchy();
}

/// A lobby on a 540 x 960 screen (half the reference size) beside the application object,
/// whose profile lives in a real store in a temporary folder.
class ModelShop : public ::testing::Test {
protected:
    /// The profile as the player left it, then the lobby.
    void Open(int gold, std::vector<ModelType> owned = {}, ModelType current = ModelType::Common1) {
        // The profile is filled before the lobby is built, because the lobby picks its first model
        // from the profile as it finds it then.
        world.emplace(apptest::ShippedSettings(), temp / "profile");
        world->engine.GetSystem<sf::Input>()->SetScreenSize(540, 960);
        GameManager& gm = *world->gameManager;
        gm.AddGold(gold);
        for (ModelType type : owned)
            gm.RegisterAvailableModel(type);
        gm.SetCurrentModel(current);
        shop.emplace(world->engine);
        // Stops here if a part of the lobby is missing, since the helpers and tests dereference
        // these pointers without looking again.
        ASSERT_TRUE(shop->selector && shop->stand && shop->panel && shop->box && shop->play);
        // Takes off the listeners of an earlier Open in the same test, so that one gold change is
        // not recorded twice. On the first call both ids are still 0.
        TearDown();
        // Subscribed after the gold and models are set up, so the records hold only what happens
        // once the lobby is open: Open(200) itself leaves goldEvents empty.
        gold_ = Account::onUpdatedGold.AddListener([this](int g) { goldEvents.push_back(g); });
        character_ = Account::onUpdatedCharacter.AddListener([this](int) { ++characterEvents; });
    }
    // The account events are static and outlive the fixture, while the listeners capture it by
    // this. They must be gone before it is destroyed. A test that never calls Open arrives here
    // with both ids 0.
    void TearDown() override {
        Account::onUpdatedGold.RemoveListener(gold_);
        Account::onUpdatedCharacter.RemoveListener(character_);
    }

    GameManager& gm() { return *world->gameManager; }
    // The fatal check leaves the helper on a null node, so the dereference below it is not
    // reached.
    void Tap(const sf::Node* node) {
        ASSERT_NE(node, nullptr);
        shoptest::Tap(world->engine, *node);
    }
    void Tap(const sf::Ref<Brindle::UI::UIButtonBase>& button) { Tap(button->node()); }
    // A running total for the current world, so tests that have already tapped something compare
    // it with a count taken earlier.
    int Sounds() const { return world->gameManager->GetAudioManager().CountPlayed(kButtonSound); }
    /// Right-arrow taps until the model at that shop place is shown.
    void BrowseTo(int index) {
        // Moves only to the right, so a place left of the shown one fails at the check below. The
        // limit of 15 taps ends the loop if the arrow stops working; from place 0 to 14 it takes
        // 14.
        for (int i = 0; i < 15 && shop->selector->selected < index; ++i)
            Tap(shop->selector->btnRight);
        ASSERT_EQ(shop->selector->selected, index);
    }
    const Model& OnStand() const { return *shop->stand->GetSelected(); }
    const LobbyPlayer::Data& Copy(ModelType type) const { return *shop->stand->Find(type); }
    // Compares colours exactly and needs a match on each part; one part in another colour is
    // enough for false.
    static bool Painted(const LobbyPlayer::Data& copy, const sf::Color& color) {
        for (const auto& part : copy.parts)
            if (part.renderer->GetColor() != color)
                return false;
        return true;
    }
    // Each part is held against its own originColor, so a model with differently coloured parts
    // can pass.
    static bool OwnColours(const LobbyPlayer::Data& copy) {
        for (const auto& part : copy.parts)
            if (part.renderer->GetColor() != part.originColor)
                return false;
        return true;
    }
    /// Visible and usable, or invisible and letting touches through.
    static bool ArrowShown(const sf::Ref<Brindle::UI::UIButtonBase>& arrow) {
        const auto* group = arrow->node()->GetComponent<sf::ui::CanvasGroup>();
        // The three properties must agree. A mixed state, such as alpha 0 while still blocking
        // raycasts, returns false but also fails the test below, so EXPECT_FALSE on this helper
        // checks the complete hidden state.
        if (group->alpha == 1.0f && group->interactable() && group->blocksRaycasts)
            return true;
        EXPECT_TRUE(group->alpha == 0.0f && !group->interactable() && !group->blocksRaycasts);
        return false;
    }
    /// The chime the purchase effect plays when it shows.
    const sf::AudioSource& PurchaseSound() const {
        return *shop->stand->buyParticle->GetComponent<sf::AudioSource>();
    }
    std::string Title() const { return shop->selector->textTitle->text; }
    bool MarkerShown() const { return Shown(shop->selector->notPossessedModel.get()); }
    // The closed panel stays active and waits at its origin position, so activity alone does not
    // tell. It counts as shown only when it is also at (0, 0).
    bool PanelShown() const {
        return Shown(shop->panel->node()) &&
               shop->panel->panelRect->anchoredPosition == glm::vec2(0.0f);
    }
    bool BoxShown() const { return Shown(shop->box->node()); }

    // Members are destroyed in reverse order: the lobby before the world whose engine it uses, and
    // the world before the folder that holds its profile.
    sftest::TempFolder temp;
    std::optional<apptest::AppWorld> world;
    std::optional<Shop> shop;
    std::vector<int> goldEvents;
    int characterEvents = 0;

private:
    sf::ListenerId gold_ = 0, character_ = 0;
};

TEST_F(ModelShop, OpensOnTheProfilesCurrentModelWithTheArrowsItsPlaceAllows) {
    struct Case {
        ModelType current;
        int place;
        const char* title;
        bool left, right;
    };
    const Case cases[] = {{ModelType::Common1, 0, "Rookie", false, true},
                          {ModelType::Tank1, 6, "Pot-Lid Guard", true, true},
                          {ModelType::Swordman3, 14, "Blade Master", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The lobby goes before the world it was built on. Left to Open, emplace would replace the
        // world while the old lobby still existed.
        shop.reset();
        world.reset();
        Open(0, {c.current}, c.current);
        EXPECT_EQ(shop->selector->selected, c.place);
        EXPECT_EQ(OnStand().modelType, c.current);
        EXPECT_TRUE(OwnColours(Copy(c.current)));
        EXPECT_EQ(Title(), c.title);
        EXPECT_EQ(ArrowShown(shop->selector->btnLeft), c.left);
        EXPECT_EQ(ArrowShown(shop->selector->btnRight), c.right);
        // Each case owns the model it opens on, hence no marker and a visible play button.
        EXPECT_FALSE(MarkerShown());
        EXPECT_TRUE(Shown(shop->play));
        EXPECT_FALSE(PanelShown());  // waiting out of view, wired
        EXPECT_TRUE(Shown(shop->panel->node()));
        EXPECT_FALSE(BoxShown());
        EXPECT_EQ(shop->panel->state, Brindle::UI::UIBase::State::Closed);
        EXPECT_FALSE(shop->stand->buyParticle->activeSelf());
        EXPECT_EQ(PurchaseSound().playCount(), 0);
        EXPECT_EQ(Sounds(), 0);
    }
}

// Open is not used here, because the database has to be swapped after the world exists and before
// the lobby reads it. With one model, place 0 is both the first and the last, so neither arrow has
// anywhere to go.
TEST_F(ModelShop, WithASingleModelBothArrowsAreHiddenAndLetTouchesThrough) {
    world.emplace(apptest::ShippedSettings(), temp / "profile");
    world->engine.GetSystem<sf::Input>()->SetScreenSize(540, 960);
    Model* rookie = gm().GetModel(ModelType::Common1);
    gm().SetModelDatabase(std::make_unique<ModelDatabase>(std::vector<Model*>{rookie}));
    shop.emplace(world->engine);
    ASSERT_TRUE(shop->selector);
    EXPECT_EQ(OnStand().modelType, ModelType::Common1);
    EXPECT_FALSE(ArrowShown(shop->selector->btnLeft));
    EXPECT_FALSE(ArrowShown(shop->selector->btnRight));
    Tap(shop->selector->btnLeft);
    Tap(shop->selector->btnRight);
    EXPECT_EQ(Sounds(), 0);
    EXPECT_EQ(shop->selector->selected, 0);
}

// The shop has 15 places, 0 to 14. Going right takes 14 taps with one sound each, and the right
// arrow disappears on arrival at 14.
TEST_F(ModelShop, BrowsesEveryModelInShopOrderAndStopsAtTheEnds) {
    Open(0);
    for (int place = 1; place < 15; ++place) {
        Tap(shop->selector->btnRight);
        EXPECT_EQ(shop->selector->selected, place);
        EXPECT_EQ(OnStand().index, place);
        EXPECT_EQ(Title(), gm().GetModel(OnStand().modelType)->Title);
        EXPECT_TRUE(ArrowShown(shop->selector->btnLeft));
        EXPECT_EQ(ArrowShown(shop->selector->btnRight), place < 14);
    }
    EXPECT_EQ(Sounds(), 14);
    // On the last model the right arrow lets a touch through to nothing...
    const Model* last = &OnStand();
    Tap(shop->selector->btnRight);
    EXPECT_EQ(shop->selector->selected, 14);
    EXPECT_EQ(Sounds(), 14);
    // ...and a click that reaches it anyway shows the same model again.
    shop->selector->btnRight->Click();
    EXPECT_EQ(shop->selector->selected, 14);
    EXPECT_EQ(&OnStand(), last);
    // Click() skips the touch routing, so the sound plays once more, 14 + 1, although the
    // selection stays at the end.
    EXPECT_EQ(Sounds(), 15);

    for (int place = 13; place >= 0; --place) {
        Tap(shop->selector->btnLeft);
        EXPECT_EQ(OnStand().index, place);
    }
    EXPECT_FALSE(ArrowShown(shop->selector->btnLeft));
    shop->selector->btnLeft->Click();
    EXPECT_EQ(shop->selector->selected, 0);
    EXPECT_EQ(OnStand().modelType, ModelType::Common1);
}

TEST_F(ModelShop, AModelNotOwnedShowsDarkWithTheMarkerAndNoPlayButtonWhileTheChoiceStays) {
    // Common1 is not in the owned list, yet the test expects it to be owned: it is current from
    // the start and is later shown in its own colours.
    Open(0, {ModelType::Common3});
    Tap(shop->selector->btnRight);  // Jogger, not owned
    ASSERT_EQ(OnStand().modelType, ModelType::Common2);
    EXPECT_TRUE(Painted(Copy(ModelType::Common2), LobbyPlayer::kNotOwnedColor));
    EXPECT_TRUE(MarkerShown());
    EXPECT_FALSE(Shown(shop->play));
    EXPECT_EQ(gm().GetCurrentModel(), ModelType::Common1);

    Tap(shop->selector->btnLeft);  // back to the Rookie
    EXPECT_TRUE(OwnColours(Copy(ModelType::Common1)));
    EXPECT_TRUE(OwnColours(Copy(ModelType::Common2)));  // put away in its own colours
    EXPECT_FALSE(MarkerShown());
    EXPECT_TRUE(Shown(shop->play));

    // Past the Jogger onto the owned Marathoner: chosen as soon as it is shown.
    Tap(shop->selector->btnRight);
    Tap(shop->selector->btnRight);
    EXPECT_EQ(OnStand().modelType, ModelType::Common3);
    // The tap before this one passed Common2, which is not owned and so did not become the choice.
    EXPECT_EQ(gm().GetCurrentModel(), ModelType::Common3);
    EXPECT_TRUE(Shown(shop->play));
    Tap(shop->selector->btnRight);  // Knife Juggler, not owned
    EXPECT_EQ(gm().GetCurrentModel(), ModelType::Common3);
    EXPECT_TRUE(goldEvents.empty());
    // The choice moved from Common1 to Common3 without a character event. Browsing to an owned
    // model is not announced; the purchase test expects one event.
    EXPECT_EQ(characterEvents, 0);
}

TEST_F(ModelShop, BuyingWithExactlyEnoughGoldPaysChoosesSavesAndPlaysTheEffect) {
    Open(200);
    BrowseTo(1);  // Jogger, 200 gold
    // Browsing has already made sounds, so later counts are relative: +1 for the info button, none
    // for the buy button, +1 for OK.
    const int browsing = Sounds();
    Tap(shop->selector->btnModelInfo);
    EXPECT_EQ(Sounds(), browsing + 1);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(shop->panel->state, Brindle::UI::UIBase::State::Opened);
    EXPECT_EQ(shop->panel->panelRect->anchoredPosition, glm::vec2(0.0f));
    EXPECT_EQ(shop->panel->selected.get(), &OnStand());
    EXPECT_EQ(shop->panel->textTitle->text, "Jogger");
    EXPECT_EQ(shop->panel->textDescription->text, gm().GetModel(ModelType::Common2)->Descrition);
    EXPECT_EQ(shop->panel->textPrice->text, "200");
    // 200 gold against a price of 200 is enough, so the price keeps its normal colour.
    EXPECT_EQ(shop->panel->textPrice->color, UIPanelModelInfo::kPriceColor);
    EXPECT_TRUE(Shown(shop->panel->btnBuy->node()));

    Tap(shop->panel->btnBuy);  // asks first, silently
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(Sounds(), browsing + 1);
    EXPECT_EQ(gm().GetGold(), 200);

    // Everything has changed by the time the panel closes.
    int bought = 0;
    shop->panel->onBuy.AddListener([&] { ++bought; });
    // Expectations inside a listener that never runs would pass unnoticed; this flag proves that
    // onClose was raised.
    bool checked = false;
    shop->panel->onClose.AddListener([&] {
        checked = true;
        EXPECT_EQ(gm().GetGold(), 0);
        // One entry with the value 0 means a single payment, 200 - 200, and no step in between.
        EXPECT_EQ(goldEvents, std::vector<int>{0});
        EXPECT_EQ(characterEvents, 1);
        EXPECT_EQ(gm().GetCurrentModel(), ModelType::Common2);
        EXPECT_FALSE(MarkerShown());
        EXPECT_TRUE(Shown(shop->play));
        EXPECT_TRUE(OwnColours(Copy(ModelType::Common2)));
        // onBuy has been raised once before onClose is.
        EXPECT_EQ(bought, 1);
        EXPECT_TRUE(shop->stand->buyParticle->activeSelf());
        EXPECT_TRUE(PurchaseSound().isPlaying());
        EXPECT_EQ(PurchaseSound().clip, "sfx_ui_purchase");
    });
    Tap(shop->box->btnOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(Sounds(), browsing + 2);
    EXPECT_TRUE(gm().IsAvailableModel(ModelType::Common2));
    EXPECT_FALSE(BoxShown());
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(shop->panel->state, Brindle::UI::UIBase::State::Closed);
    EXPECT_EQ(shop->panel->selected.get(), nullptr);
    EXPECT_EQ(shop->panel->panelRect->anchoredPosition, shop->panel->originPosition);
    EXPECT_EQ(shop->panel->originPosition, glm::vec2(0.0f, 10000.0f));
    EXPECT_EQ(shop->selector->selected, 1);
    EXPECT_EQ(OnStand().modelType, ModelType::Common2);

    // The purchase was saved: the next start finds it.
    shop.reset();
    world.reset();
    apptest::AppWorld again(apptest::ShippedSettings(), temp / "profile");
    EXPECT_EQ(again.gameManager->GetGold(), 0);
    EXPECT_TRUE(again.gameManager->IsAvailableModel(ModelType::Common2));
    EXPECT_EQ(again.gameManager->GetCurrentModel(), ModelType::Common2);
}

TEST_F(ModelShop, OneGoldShortTheBuyButtonOpensNothingAndThePriceIsRed) {
    Open(199);
    BrowseTo(1);
    Tap(shop->selector->btnModelInfo);
    EXPECT_EQ(shop->panel->textPrice->text, "200");
    EXPECT_EQ(shop->panel->textPrice->color, UIPanelModelInfo::kPriceTooHighColor);
    // Pins the constant itself to red; the comparison above would hold for whatever colour it had.
    EXPECT_EQ(UIPanelModelInfo::kPriceTooHighColor, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(Shown(shop->panel->btnBuy->node()));
    Tap(shop->panel->btnBuy);
    EXPECT_FALSE(BoxShown());
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(gm().GetGold(), 199);

    // The colour is the one of the opening; the request looks at the gold of the moment.
    gm().AddGold(1);
    EXPECT_EQ(shop->panel->textPrice->color, UIPanelModelInfo::kPriceTooHighColor);
    Tap(shop->panel->btnBuy);
    EXPECT_TRUE(BoxShown());
}

TEST_F(ModelShop, AnOwnedModelsPanelShowsItsPriceButNoBuyButton) {
    Open(5000, {ModelType::Common3}, ModelType::Common3);
    Tap(shop->selector->btnModelInfo);
    EXPECT_EQ(shop->panel->textTitle->text, "Marathoner");
    EXPECT_EQ(shop->panel->textPrice->text, "450");
    EXPECT_FALSE(Shown(shop->panel->btnBuy->node()));
    EXPECT_TRUE(Shown(shop->panel->node()->FindDeep("Owned")));
    // With the button hidden no tap can get here, so the request is called directly: the panel
    // itself must refuse an owned model.
    shop->panel->BuyRequest();
    EXPECT_FALSE(BoxShown());

    const int before = Sounds();
    Tap(shop->panel->btnClose);
    EXPECT_EQ(Sounds(), before + 1);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(shop->panel->panelRect->anchoredPosition, shop->panel->originPosition);
    EXPECT_EQ(gm().GetGold(), 5000);

    // The Knife Juggler after it, with thousands of gold: the price is grouped.
    shop->stand->Find(ModelType::Thrower1)->model->price = 1250;
    Tap(shop->selector->btnRight);
    Tap(shop->selector->btnModelInfo);
    EXPECT_EQ(shop->panel->textPrice->text, "1,250");
    EXPECT_TRUE(Shown(shop->panel->btnBuy->node()));
}

TEST_F(ModelShop, TheConfirmationLooksAgainAndItsNoLeavesThePanelOpen) {
    Open(500);
    BrowseTo(2);  // Marathoner, 450
    Tap(shop->selector->btnModelInfo);
    Tap(shop->panel->btnBuy);
    ASSERT_TRUE(BoxShown());
    const int before = Sounds();
    Tap(shop->box->btnExit);
    EXPECT_EQ(Sounds(), before + 1);
    EXPECT_FALSE(BoxShown());
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(gm().GetGold(), 500);

    // The gold drops below the price between the request and the confirmation.
    Tap(shop->panel->btnBuy);
    // 500 - 100 leaves 400, below the price of 450, after the request has already been accepted.
    // OK must check again: nothing is bought, and both box and panel close.
    gm().AddGold(-100);
    Tap(shop->box->btnOK);
    EXPECT_EQ(gm().GetGold(), 400);
    EXPECT_FALSE(gm().IsAvailableModel(ModelType::Common3));
    EXPECT_FALSE(BoxShown());
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(shop->stand->buyParticle->activeSelf());

    // The model is given meanwhile: nothing is paid for it.
    gm().AddGold(100);
    Tap(shop->selector->btnModelInfo);
    Tap(shop->panel->btnBuy);
    // Gold is back at 500, enough for 450, so only the ownership check at confirmation keeps it
    // from dropping to 50.
    gm().RegisterAvailableModel(ModelType::Common3);
    Tap(shop->box->btnOK);
    EXPECT_EQ(gm().GetGold(), 500);
    EXPECT_FALSE(shop->stand->buyParticle->activeSelf());
    EXPECT_FALSE(PanelShown());
    // The selector saw the gift: the model is chosen and the play button back.
    EXPECT_EQ(gm().GetCurrentModel(), ModelType::Common3);
    EXPECT_TRUE(Shown(shop->play));
}

TEST(OKBox, ItsButtonsSoundAndRaiseTheirEventsAndItDecidesNothing) {
    apptest::AppWorld world;
    world.engine.GetSystem<sf::Input>()->SetScreenSize(540, 960);
    sf::Node* canvas = world.engine.CreateNode("Canvas");
    // Without a lobby the test supplies the canvas and the event system that the taps go through.
    canvas->AddComponent<sf::ui::Canvas>();
    world.engine.CreateNode("EventSystem")->AddComponent<sf::ui::EventSystem>();
    sf::Node* node = sf::Resources::Of(world.engine).Instantiate("UI/PanelOKBox", canvas);
    ASSERT_NE(node, nullptr);
    auto* box = node->GetComponent<UIPanelOKBox>();
    EXPECT_FALSE(node->activeSelf());
    EXPECT_EQ(node->Find("Card/Question")->GetComponent<sf::ui::Text>()->text, "Are you sure?");
    int oks = 0, exits = 0;
    std::vector<int> soundsBefore;
    auto& audio = world.gameManager->GetAudioManager();
    box->onOK.AddListener([&] {
        ++oks;
        // Records the count at the moment of the event. If the sound followed the event, the two
        // entries would be 0 and 1 instead of 1 and 2.
        soundsBefore.push_back(audio.CountPlayed(kButtonSound));
    });
    box->onExit.AddListener([&] {
        ++exits;
        soundsBefore.push_back(audio.CountPlayed(kButtonSound));
    });
    box->Open();
    ASSERT_TRUE(node->activeInHierarchy());
    shoptest::Tap(world.engine, *box->btnOK->node());
    shoptest::Tap(world.engine, *box->btnExit->node());
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(soundsBefore, (std::vector<int>{1, 2}));  // the sound comes first
    EXPECT_TRUE(node->activeSelf());                    // its owner closes it
    box->Close();
    EXPECT_FALSE(node->activeSelf());
    // A closed box is inactive, so the tap raises no event and the count stays at 1.
    shoptest::Tap(world.engine, *box->btnOK->node());
    EXPECT_EQ(oks, 1);
}

TEST(ShopScreens, ButtonsAreLargeEnoughForAThumbAndTextsLegible) {
    apptest::AppWorld world;
    for (const char* path : {"UI/ModelSelector", "UI/PanelModelInfo", "UI/PanelOKBox"}) {
        SCOPED_TRACE(path);
        // The templates are measured as loaded, without being instantiated, so the sizes are the
        // authored ones and do not depend on a screen size.
        const sf::Node* root = sf::Resources::Of(world.engine).LoadTemplate(path);
        ASSERT_NE(root, nullptr);
        sftest::ForEachNode(*root, [](const sf::Node& n) {
            if (n.GetComponent<sf::ui::Button>()) {
                // A button that fills the node it is put in (the close button) has that size.
                const sf::Node* sized = &n;
                // Anchors that differ on even one axis make the vectors unequal, so a button
                // stretched in one direction also climbs to its parent. The climb ends at a node
                // whose anchors coincide, or at the root.
                while (sized->parent() &&
                       sized->GetComponent<sf::ui::RectTransform>()->anchorMax !=
                           sized->GetComponent<sf::ui::RectTransform>()->anchorMin)
                    sized = sized->parent();
                const glm::vec2 size = sized->GetComponent<sf::ui::RectTransform>()->sizeDelta;
                // The shorter side decides: 300 x 120 passes, 300 x 119 does not.
                EXPECT_GE(std::min(size.x, size.y), 120.0f) << n.name();
            }
            if (const auto* text = n.GetComponent<sf::ui::Text>()) {
                EXPECT_GE(text->fontSize, 40.0f) << n.name();
            }
        });
    }
    // Also fails if loading one of the three screens reported an error, even when a root node came
    // back.
    EXPECT_TRUE(sf::Resources::Of(world.engine).errors().empty());
}

}  // namespace
