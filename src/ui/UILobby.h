#pragma once
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "ui/framework/UIBase.h"

namespace sf::ui {
class Text;
}
namespace Brindle::UI {
class CanvasGroupController;
class UIButtonBase;
}  // namespace Brindle::UI
class UIPanelController;

/// The lobby screen: the gold balance (following every change of the profile's gold) and the
/// buttons for gold for an advertisement, options, the leaderboard and play. It fades in on
/// opening and is hidden at once on closing.
class UILobby : public Brindle::UI::UIBase {
public:
    SF_COMPONENT(UILobby)

    sf::Ref<sf::ui::Text> textGold;
    sf::Ref<Brindle::UI::UIButtonBase> btnAdsGold;
    sf::Ref<Brindle::UI::UIButtonBase> btnOption;
    sf::Ref<Brindle::UI::UIButtonBase> btnGoogleLeaderboard;
    sf::Ref<Brindle::UI::UIButtonBase> btnGameStart;
    /// Not used by the lobby (the model browser uses the arrows).
    sf::Ref<Brindle::UI::UIButtonBase> btnLeft;
    sf::Ref<Brindle::UI::UIButtonBase> btnRight;
    sf::Ref<Brindle::UI::CanvasGroupController> canvasGroupController;
    sf::Ref<UIPanelController> panelController;

    UILobby() = default;

    /// Wires the buttons and follows the profile's gold.
    void Awake() override;
    void OnDestroy() override;
    /// Shows the lobby invisible and unresponsive with a fresh gold label, then fades it in
    /// (about 0.42 s); it takes touches once the fade is over.
    void Open() override;
    /// Hides the lobby at once.
    void Close() override;

private:
    void SetGold(int gold);

    struct Wiring {
        sf::ListenerId goldListener = 0;
    };
    sf::FreshOnCopy<Wiring> wiring;
};
