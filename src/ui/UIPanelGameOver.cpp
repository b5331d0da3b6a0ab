/*
 * Slides the losing panel in and out and ends the match from its exit button.
 */
#include "ui/UIPanelGameOver.h"

#include "app/GameManager.h"
#include "platform/ui/RectTransform.h"
#include "ui/SlidingPanel.h"

void UIPanelGameOver::Awake() {
    // Recorded before any slide, because Close passes originPosition to SlideOut.
    SlidingPanel::Record(*node(), panelRect, originPosition);
    if (btnExit)
        btnExit->onClick += [](sf::Node*) {
            if (GameManager* manager = GameManager::Instance())
                manager->DestroyGame();
        };
}

void UIPanelGameOver::Open() {
    UIBase::Open();
    SlidingPanel::SlideIn(*node(), panelRect.get());
}

void UIPanelGameOver::Close() {
    UIBase::Close();
    SlidingPanel::SlideOut(*node(), panelRect.get(), originPosition);
}
