/*
 * Takes the title from touch to fade-out: the touch shuts off the button and starts the lobby
 * through the GameManager, while Close fades the canvas and only at the end hides the node and
 * raises onClose.
 */
#include "ui/UITitle.h"

#include "app/GameManager.h"
#include "platform/core/Node.h"
#include "ui/ButtonSound.h"
#include "ui/framework/CanvasGroupController.h"
#include "ui/framework/UIButtonBase.h"

void UITitle::Awake() {
    if (Brindle::UI::UIButtonBase* button = btnTouchToStart.get())
        button->onClick += [this](sf::Node*) { OnTouchToStart(); };
}

void UITitle::OnTouchToStart() {
    // The title keeps its look, stops reacting and still catches touches while it fades.
    if (Brindle::UI::CanvasGroupController* fader = canvasGroupController.get())
        fader->SetSetting(false, true);
    if (GameManager* manager = GameManager::Instance())
        manager->StartLobby();
    PlayButtonSound();  // last, unlike the other buttons
}

void UITitle::Open() {
    node()->SetActive(true);
    onOpen.Invoke();
}

void UITitle::Close() {
    Brindle::UI::CanvasGroupController* fader = canvasGroupController.get();
    // Without a fader the title stays shown and onClose is not raised.
    if (!fader)
        return;
    // The fade outlasts this call, so its callback checks the reference first.
    const sf::Ref<UITitle> self(this);
    fader->DecreaseAlphaToMin(2.2f, nullptr, [self] {
        if (UITitle* title = self.get()) {
            title->node()->SetActive(false);
            title->onClose.Invoke();
        }
    });
}
