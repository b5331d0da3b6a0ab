/*
 * Adds the ghost switch to the shared option panel: a press flips the setting held by the
 * GameManager, and the label is then read back from there, not tracked here.
 */
#include "ui/UIPanelOption.h"

#include "app/GameManager.h"
#include "platform/ui/Text.h"
#include "ui/ButtonSound.h"

void UIPanelOption::Awake() {
    UIOptionPanel::Awake();
    const sf::Ref<UIPanelOption> self(this);
    if (btnGhost)
        btnGhost->onClick += [self](sf::Node*) {
            PlayButtonSound();
            if (GameManager* manager = GameManager::Instance())
                manager->SetGhostShown(!manager->IsGhostShown());
            if (UIPanelOption* panel = self.get())
                panel->ShowGhostOption();
        };
}

void UIPanelOption::Open() {
    UIOptionPanel::Open();
    // Nothing here listens for changes of the setting, so each opening reads it afresh.
    ShowGhostOption();
}

void UIPanelOption::ShowGhostOption() {
    const GameManager* manager = GameManager::Instance();
    if (sf::ui::Text* label = textGhost.get(); label && manager)
        label->text = manager->IsGhostShown() ? "ON" : "OFF";
}

void UIPanelOption::ExitConfirmed() {
    if (GameManager* manager = GameManager::Instance())
        manager->Quit();
}
