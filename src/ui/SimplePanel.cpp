/*
 * Ties a panel's visibility to its node and gives its buttons a sound before their work.
 */
#include "ui/SimplePanel.h"

#include "platform/core/Node.h"
#include "ui/ButtonSound.h"
#include "ui/framework/UIButtonBase.h"

void SimplePanel::Awake() {
    // The handler keeps a Ref and tests it on each click instead of using a raw this.
    const sf::Ref<SimplePanel> self(this);
    Wire(btnClose, [self] {
        if (SimplePanel* panel = self.get())
            panel->Close();
    });
}

void SimplePanel::Wire(const sf::Ref<Brindle::UI::UIButtonBase>& button,
                       std::function<void()> work) {
    if (Brindle::UI::UIButtonBase* b = button.get())
        b->onClick += [work = std::move(work)](sf::Node*) {
            PlayButtonSound();
            work();
        };
}

void SimplePanel::Open() {
    node()->SetActive(true);
    UIBase::Open();
}

void SimplePanel::Close() {
    // Reverses the order of Open: the base closes while the node is still active.
    UIBase::Close();
    node()->SetActive(false);
}
