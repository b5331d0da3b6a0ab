/*
 * Connects the lobby's buttons to panels and the leaderboard, and keeps the gold label in step
 * with the profile. Awake makes the connections; after that each gold event rewrites the label,
 * while Open reads the balance afresh before it activates the node, so an old figure does not
 * show. The panel controller is looked up at the moment of a press, so one assigned after Awake
 * still works.
 */
#include "ui/UILobby.h"

#include "app/Account.h"
#include "app/GameManager.h"
#include "framework/Util.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"
#include "ui/ButtonSound.h"
#include "ui/UIPanelController.h"
#include "ui/framework/CanvasGroupController.h"
#include "ui/framework/UIButtonBase.h"

namespace {
/// Sound first, then the button's work.
void Wire(const sf::Ref<Brindle::UI::UIButtonBase>& button, std::function<void()> work) {
    if (Brindle::UI::UIButtonBase* b = button.get())
        b->onClick += [work = std::move(work)](sf::Node*) {
            PlayButtonSound();
            work();
        };
}
}  // namespace

void UILobby::Awake() {
    const sf::Ref<UILobby> self(this);
    // The returned handler keeps the id as a bare pointer, so pass string literals or text that
    // outlives the button.
    auto openPanel = [self](const char* id) {
        return [self, id] {
            if (UILobby* lobby = self.get())
                if (UIPanelController* panels = lobby->panelController.get())
                    panels->Open(id);
        };
    };
    Wire(btnGameStart, openPanel("stage"));
    Wire(btnOption, openPanel("option"));
    Wire(btnAdsGold, openPanel("gold-ads"));
    Wire(btnGoogleLeaderboard, [] {
        if (GameManager* manager = GameManager::Instance())
            manager->ShowLeaderboard();
    });
    // The lobby lives as long as the application; it lets go only when it is destroyed with
    // its world, since the profile's event is shared by every world.
    wiring.goldListener = Account::onUpdatedGold.AddListener([self](int gold) {
        if (UILobby* lobby = self.get())
            lobby->SetGold(gold);
    });
}

void UILobby::OnDestroy() {
    Account::onUpdatedGold.RemoveListener(wiring.goldListener);
}

void UILobby::SetGold(int gold) {
    if (sf::ui::Text* label = textGold.get())
        label->text = Brindle::Util::ConvertToCommaText(gold);
}

void UILobby::Open() {
    Brindle::UI::CanvasGroupController* fader = canvasGroupController.get();
    if (fader)
        fader->SetSetting(0.0f, false, false);
    if (GameManager* manager = GameManager::Instance())
        SetGold(manager->GetGold());
    node()->SetActive(true);
    // Without a fader the lobby is already complete here, visible with no fade to wait for.
    if (!fader)
        return;
    const sf::Ref<Brindle::UI::CanvasGroupController> group(fader);
    // At 2.4 alpha per second, going from 0 to 1 takes 1 / 2.4, about 0.42 s. The callback checks
    // the group because it may be gone when the fade ends.
    fader->IncreaseAlphaToMax(2.4f, nullptr, [group] {
        if (group)
            group->SetSetting(1.0f, true, true);
    });
}

void UILobby::Close() {
    UIBase::Close();
    node()->SetActive(false);
}
