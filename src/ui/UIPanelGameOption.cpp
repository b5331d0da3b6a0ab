#include "ui/UIPanelGameOption.h"

#include "platform/ui/RectTransform.h"
#include "ui/ButtonSound.h"
#include "ui/MatchExit.h"
#include "ui/SlidingPanel.h"

void UIPanelGameOption::Awake() {
    SlidingPanel::Record(*node(), panelRect, originPosition);
    if (btnPanelExit)
        btnPanelExit->onClick += [this](sf::Node*) {
            PlayButtonSound();
            Close();
        };
    if (btnGameExit)
        btnGameExit->onClick += [this](sf::Node*) {
            PlayButtonSound();
            LeaveMatch(engine());
        };
}

void UIPanelGameOption::Open() {
    UIBase::Open();
    SlidingPanel::SlideIn(*node(), panelRect.get());
}

void UIPanelGameOption::Close() {
    UIBase::Close();
    SlidingPanel::SlideOut(*node(), panelRect.get(), originPosition);
}
