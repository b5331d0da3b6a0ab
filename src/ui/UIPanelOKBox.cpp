/*
 * Passes clicks on the two buttons on as the box's own onExit and onOK events, and ties the back
 * key to the NO button from Open until Close.
 */
#include "ui/UIPanelOKBox.h"

#include "platform/core/Node.h"
#include "ui/BackKey.h"
#include "ui/ButtonSound.h"
#include "ui/framework/UIButtonBase.h"

UIPanelOKBox::~UIPanelOKBox() {
    Unwire();
}

void UIPanelOKBox::Awake() {
    // A repeated Awake drops its earlier listeners first; otherwise one click would raise the
    // event twice.
    Unwire();
    const sf::Ref<UIPanelOKBox> self(this);
    if (auto* button = btnExit.get())
        wiring.exit = button->onClick.AddListener([self](sf::Node*) {
            PlayButtonSound();
            if (self)
                self->onExit.Invoke();
        });
    if (auto* button = btnOK.get())
        wiring.ok = button->onClick.AddListener([self](sf::Node*) {
            PlayButtonSound();
            if (self)
                self->onOK.Invoke();
        });
}

void UIPanelOKBox::Open() {
    node()->SetActive(true);
    BackKey::Presses(*this, btnExit.get());  // the back key answers NO
}

void UIPanelOKBox::Close() {
    node()->SetActive(false);
    BackKey::Forget(*this);
}

void UIPanelOKBox::Unwire() {
    if (auto* button = btnExit.get(); button && wiring.exit)
        button->onClick.RemoveListener(wiring.exit);
    if (auto* button = btnOK.get(); button && wiring.ok)
        button->onClick.RemoveListener(wiring.ok);
    // Zero means not wired, so a second call, such as the destructor's, removes nothing.
    wiring.exit = wiring.ok = 0;
}
