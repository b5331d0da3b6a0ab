/*
 * Shows the result of a lost match and offers the ways on from it. SetResult keeps the result and
 * writes the labels straight away, so Open merely slides the panel in and hands the back key to
 * the exit button. The retry button later takes its stage from the stored result.
 */
#include "ui/UIPanelGameOver.h"

#include "app/GameManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BackKey.h"
#include "ui/ButtonSound.h"
#include "ui/SlidingPanel.h"

namespace {
void Write(const sf::Ref<sf::ui::Text>& label, std::string text) {
    if (sf::ui::Text* l = label.get())
        l->text = std::move(text);
}
}  // namespace

void UIPanelGameOver::Awake() {
    SlidingPanel::Record(*node(), panelRect, originPosition);
    if (btnExit)
        btnExit->onClick += [](sf::Node*) {
            if (GameManager* manager = GameManager::Instance())
                manager->DestroyGame();
        };
    const sf::Ref<UIPanelGameOver> self(this);
    if (btnRetry)
        btnRetry->onClick += [self](sf::Node*) {
            PlayButtonSound();
            GameManager* manager = GameManager::Instance();
            // The stage is read at the press, as the handler is wired in Awake, before a result
            // has been set.
            if (manager && self)
                manager->RestartGame(self->result.stage);
        };
}

void UIPanelGameOver::SetResult(const ResultSummary& shown) {
    // Assigns to the ResultSummary inside the wrapper, so the wrapper's own copy rule, which
    // starts a copied panel afresh, plays no part.
    static_cast<ResultSummary&>(result) = shown;
    Write(textCause, ResultText::Cause(result.cause));
    Write(textTip, ResultText::Tip(result.cause));
    Write(textDistance, ResultText::Distance(result.progress));
    Write(textTime, ResultText::Time(result.raceTime));
    Write(textBest, ResultText::Best(result.bestTime));
}

void UIPanelGameOver::Open() {
    UIBase::Open();
    SlidingPanel::SlideIn(*node(), panelRect.get());
    // Makes the back key act as btnExit, which leaves the match; Close takes this back.
    BackKey::Presses(*this, btnExit.get());
}

void UIPanelGameOver::Close() {
    UIBase::Close();
    BackKey::Forget(*this);
    SlidingPanel::SlideOut(*node(), panelRect.get(), originPosition);
}
