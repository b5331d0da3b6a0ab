#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/Account.h"
#include "app/AppWorld.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/services/OverlayDrawing.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIBonusReward.h"
#include "ui/UIBoxOpener.h"
#include "ui/UIPanelGoldADS.h"
#include "ui/UIPanelRewardBoxADS.h"

namespace rewardtest {

inline bool Shown(const sf::Node* node) {
    return node && node->activeInHierarchy();
}

/// How a video can fail to pay: skipped by the player, failing to show, or never ready.
enum class Miss { Skipped, Failed, NotReady };

/// The shipped settings with the advertising set to miss the way `miss` says (a skip is the
/// player's doing, so it needs nothing set).
inline sf::ServiceSettings MissSettings(Miss miss) {
    sf::ServiceSettings s = apptest::ShippedSettings();
    s.advertising.alwaysFails = miss == Miss::Failed;
    if (miss == Miss::NotReady)
        s.advertising.fillRate = 0.0f;
    return s;
}

/// Names the parameterised cases after their miss.
inline std::string MissName(const ::testing::TestParamInfo<Miss>& info) {
    switch (info.param) {
        case Miss::Skipped:
            return "Skipped";
        case Miss::Failed:
            return "Failed";
        default:
            return "NotReady";
    }
}

/// A sliding panel is open when shown where it belongs, not waiting out of view.
inline bool PanelOpen(const sf::Component* panel) {
    if (!panel || !Shown(panel->node()))
        return false;
    const auto* rt = panel->node()->GetComponent<sf::ui::RectTransform>();
    return rt && rt->anchoredPosition == glm::vec2(0.0f);
}

/// The reward screens as the lobby holds them — the bonus offer, then the gold panel — on a
/// canvas of a 540 x 960 screen, over the application object with the platform's local
/// services (in memory, or on a profile folder).
struct RewardLobby {
    explicit RewardLobby(const sf::ServiceSettings& settings = apptest::ShippedSettings(),
                         const std::optional<std::filesystem::path>& profile = std::nullopt)
        : app(settings, profile) {
        input().SetScreenSize(540, 960);
        lobby = engine().CreateNode("Lobby");
        lobby->AddComponent<sf::ui::Canvas>();
        engine().CreateNode("EventSystem")->AddComponent<sf::ui::EventSystem>();
        sf::Resources& resources = sf::Resources::Of(engine());
        sf::Node* b = resources.Instantiate("UI/BonusReward", lobby);
        sf::Node* g = resources.Instantiate("UI/PanelGoldADS", lobby);
        EXPECT_TRUE(resources.errors().empty()) << resources.errors().front();
        bonus = b ? b->GetComponent<UIBonusReward>() : nullptr;
        gold = g ? g->GetComponent<UIPanelGoldADS>() : nullptr;
        if (!bonus || !gold)
            throw std::runtime_error("the reward templates did not load");
    }

    sf::Engine& engine() { return app.engine; }
    sf::Input& input() { return *engine().GetSystem<sf::Input>(); }
    GameManager& game() { return *app.gameManager; }
    AudioManager& audio() { return game().GetAudioManager(); }
    int Played(const std::string& name) { return audio().CountPlayed(name); }

    template <class F>
    bool RunUntil(F&& done, float limit) {
        return app.RunUntil(std::forward<F>(done), limit);
    }
    /// Until the rewarded placement can show a video.
    bool RunUntilReady() {
        return RunUntil([&] { return app.services->advertising().IsReady("Rewarded_Android"); },
                        5.0f);
    }
    bool AdShowing() const { return app.services->overlays().count() > 0; }

    /// A finger pressed and lifted on a widget; dispatched in the next frame.
    void Tap(const sf::Node& node) { TapAt(Centre(node)); }
    void TapAt(glm::vec2 at) {
        input().Inject(sf::PointerEvent{sf::PointerPhase::Down, 1, at});
        input().Inject(sf::PointerEvent{sf::PointerPhase::Up, 1, at});
        engine().Frame();
    }
    /// Skips the video on screen with its close button, once it shows.
    void SkipAd() {
        engine().RunFor(app.services->settings().advertising.closeAfter + 0.1f);
        TapAt(sf::overlay::CloseButton({540, 960}).centre());
    }
    static glm::vec2 Centre(const sf::Node& node) {
        const sf::ScreenRect r = sf::ui::FrameOf(node).rect;
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }

    apptest::AppWorld app;
    sf::Node* lobby = nullptr;
    UIBonusReward* bonus = nullptr;
    UIPanelGoldADS* gold = nullptr;
};

}  // namespace rewardtest
