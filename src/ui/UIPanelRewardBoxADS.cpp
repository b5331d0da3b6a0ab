/*
 * Slides the panel in and out and lends its exit button to the back key from Open until Close.
 */
#include "ui/UIPanelRewardBoxADS.h"

#include "platform/ui/RectTransform.h"
#include "ui/BackKey.h"
#include "ui/ButtonSound.h"
#include "ui/SlidingPanel.h"

void UIPanelRewardBoxADS::Awake() {
    const sf::Ref<UIPanelRewardBoxADS> self(this);
    if (btnExit)
        btnExit->onClick += [self](sf::Node*) {
            PlayButtonSound();
            if (self)
                self->Close();
        };
    // Close slides back to originPosition, so the place must be recorded before the panel first
    // moves.
    SlidingPanel::Record(*node(), panelRect, originPosition);
}

void UIPanelRewardBoxADS::Open() {
    SlidingPanel::SlideIn(*node(), panelRect.get());
    BackKey::Presses(*this, btnExit.get());
}

void UIPanelRewardBoxADS::Close() {
    BackKey::Forget(*this);
    SlidingPanel::SlideOut(*node(), panelRect.get(), originPosition);
}
