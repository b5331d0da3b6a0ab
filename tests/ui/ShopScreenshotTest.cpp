#include <gtest/gtest.h>

#include "GameWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShopLobby.h"
#include "ui/framework/UIButtonBase.h"

namespace {

using Pixels = std::vector<uint8_t>;
using shoptest::Shop;

/// The shop on the lobby stand in a 540 x 960 window (a phone's shape at half the reference
/// size), drawn by the renderer with the widgets over the view. Pictures are saved under
/// $STILLFIRE_SHOT_DIR when set, to look at by eye.
class ShopPicture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = screen.Open(540, 960); !why.empty())
            GTEST_SKIP() << why;
        engine = screen.engine.get();
        manager = screen.manager;
        manager->AddGold(450);
        shop = std::make_unique<Shop>(*engine);
        ASSERT_TRUE(shop->selector && shop->panel && shop->box);
    }

    void Tap(const sf::Ref<Brindle::UI::UIButtonBase>& button) {
        shoptest::Tap(*engine, *button->node());
    }
    Pixels Picture(const char* name) { return screen.Picture(name); }
    /// The mean of `value` over the pixels of a band of rows, given as shares of the height.
    static double Mean(const Pixels& px, double top, double bottom,
                       const std::function<double(const uint8_t* rgb)>& value) {
        const int y0 = static_cast<int>(top * 960), y1 = static_cast<int>(bottom * 960);
        double sum = 0.0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 540; ++x)
                sum += value(&px[(static_cast<size_t>(y) * 540 + x) * 4]);
        return sum / ((y1 - y0) * 540.0);
    }
    /// Mean brightness, 0..255.
    static double Brightness(const Pixels& px, double top, double bottom) {
        return Mean(px, top, bottom, [](const uint8_t* p) { return (p[0] + p[1] + p[2]) / 3.0; });
    }
    /// Share of strongly red pixels.
    static double Redness(const Pixels& px, double top, double bottom) {
        return Mean(px, top, bottom,
                    [](const uint8_t* p) { return p[0] > 180 && p[1] < 90 && p[2] < 90; });
    }

    sftest::GameWindow screen;
    sf::Engine* engine = nullptr;
    GameManager* manager = nullptr;
    std::unique_ptr<Shop> shop;
};

TEST_F(ShopPicture, BrowsingAskingAndBuyingOnTheStand) {
    const Pixels owned = Picture("shop_owned.png");
    Tap(shop->selector->btnRight);
    const Pixels notOwned = Picture("shop_not_owned.png");
    // The NOT OWNED marker takes the play button's place at the bottom.
    EXPECT_GT(Redness(notOwned, 0.82, 0.95), Redness(owned, 0.82, 0.95) + 0.01);

    Tap(shop->selector->btnModelInfo);
    const Pixels info = Picture("shop_info.png");
    Tap(shop->panel->btnBuy);
    const Pixels confirm = Picture("shop_confirm.png");
    // The box dims the whole lobby behind it.
    EXPECT_LT(Brightness(confirm, 0.0, 0.25), Brightness(info, 0.0, 0.25) * 0.7);
    Tap(shop->box->btnOK);
    engine->RunFor(0.25f);
    Picture("shop_bought.png");
    EXPECT_EQ(manager->GetGold(), 250);

    // 250 gold left: the next model's price shows red.
    Tap(shop->selector->btnRight);
    Tap(shop->selector->btnModelInfo);
    const Pixels tooDear = Picture("shop_info_short.png");
    EXPECT_GT(Redness(tooDear, 0.55, 1.0), Redness(info, 0.55, 1.0) + 0.001);
    Tap(shop->panel->btnClose);
    Tap(shop->selector->btnLeft);
    Tap(shop->selector->btnModelInfo);
    Picture("shop_info_owned.png");
    Tap(shop->panel->btnClose);

    // The longest name, on the plate and on the panel.
    while (shop->selector->selected < 11)
        Tap(shop->selector->btnRight);
    Tap(shop->selector->btnModelInfo);
    Picture("shop_info_long_name.png");
}

}  // namespace
