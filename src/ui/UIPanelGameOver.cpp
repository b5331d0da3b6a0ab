#include "ui/UIPanelGameOver.h"

#include "platform/ui/RectTransform.h"
#include "ui/MatchExit.h"
#include "ui/SlidingPanel.h"

void UIPanelGameOver::Awake() {
    SlidingPanel::Record(*node(), panelRect, originPosition);
    if (btnExit)
        btnExit->onClick += [this](sf::Node*) { LeaveMatch(engine()); };
}

void UIPanelGameOver::Open() {
    UIBase::Open();
    SlidingPanel::SlideIn(*node(), panelRect.get());
}

void UIPanelGameOver::Close() {
    UIBase::Close();
    SlidingPanel::SlideOut(*node(), panelRect.get(), originPosition);
}
