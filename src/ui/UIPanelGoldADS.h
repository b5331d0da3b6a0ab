#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "ui/RewardedAdListener.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIButtonBase.h"

class UIBoxOpener;
namespace sf::ui {
class RectTransform;
}

/// The lobby's gold panel (the panel controller's "gold-ads"): every "Lobby-Gold" video watched
/// to its end opens the reward box, which pays GameManager::ADS_LOBBYGOLD_GOLD_VALUE when it
/// has opened, as often as the player likes. The panel stays open while the video plays and
/// after it; closed meanwhile, it opens again when the video has finished, so that its box can
/// pay. A sliding panel (see SlidingPanel).
class UIPanelGoldADS : public Brindle::UI::UIBase {
public:
    SF_COMPONENT(UIPanelGoldADS)

    static constexpr const char* ADS_ID = "Lobby-Gold";

    /// Sound, then Close().
    sf::Ref<Brindle::UI::UIButtonBase> btnPanelExit;
    /// Sound, then the video.
    sf::Ref<Brindle::UI::UIButtonBase> btnWatch;
    sf::Ref<UIBoxOpener> boxOpener;
    sf::Ref<sf::ui::RectTransform> panelRect;
    glm::vec2 originPosition{0.0f};

    void Awake() override;
    void OnDestroy() override;
    void Open() override;
    void Close() override;

private:
    void Reward();

    RewardedAdListener adsFinished;
};
