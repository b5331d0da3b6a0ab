/*
 * Runs the options panel: two volume sliders and the buttons for controls, the tutorial card,
 * leaving the game and closing the panel. Awake records the resting position and attaches the
 * handlers. Open slides the panel in and loads the sliders from the game manager, and Close slides
 * it out again. A slider movement travels the other way, from the slider to the manager and then
 * to the percent label.
 */
#include "ui/UIOptionPanel.h"

#include "app/GameManager.h"
#include "framework/Util.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/BackKey.h"
#include "ui/ButtonSound.h"
#include "ui/SlidingPanel.h"
#include "ui/UIPanelControls.h"
#include "ui/UIPanelOKBox.h"
#include "ui/UITutorial.h"

namespace {

// Reads the value back from the slider, so the label shows what the slider holds; a missing label
// or slider is skipped.
void WritePercent(const sf::Ref<sf::ui::Text>& label, const sf::Ref<sf::ui::Slider>& slider) {
    if (sf::ui::Text* text = label.get(); text && slider)
        text->text = Brindle::Util::ConvertToPercentText(slider->GetValue());
}

}  // namespace

void UIOptionPanel::Awake() {
    // Has to come before the first slide, since Close hands the recorded position to SlideOut.
    SlidingPanel::Record(*node(), panelRect, originPosition);
    const sf::Ref<UIOptionPanel> self(this);
    if (btnPanelExit)
        btnPanelExit->onClick += [self](sf::Node*) {
            PlayButtonSound();
            if (UIOptionPanel* panel = self.get())
                panel->Close();
        };
    if (btnGameExit)
        btnGameExit->onClick += [self](sf::Node*) {
            PlayButtonSound();
            if (UIOptionPanel* panel = self.get(); panel && panel->panelGameExitOKBox)
                panel->panelGameExitOKBox->Open();
        };
    if (btnControls)
        btnControls->onClick += [self](sf::Node*) {
            PlayButtonSound();
            if (UIOptionPanel* panel = self.get(); panel && panel->panelControls)
                panel->panelControls->Open();
        };
    if (btnHowToPlay)
        btnHowToPlay->onClick += [self](sf::Node*) {
            PlayButtonSound();
            if (UIOptionPanel* panel = self.get(); panel && panel->tutorial)
                panel->tutorial->OpenCard();
        };
    if (UIPanelOKBox* box = panelGameExitOKBox.get()) {
        // Leaving takes two steps: the exit button only opens this box, and ExitConfirmed runs on
        // its OK. The box's own exit closes the box and leaves the options panel open.
        box->onOK += [self] {
            if (UIOptionPanel* panel = self.get())
                panel->ExitConfirmed();
        };
        box->onExit += [self] {
            if (UIOptionPanel* panel = self.get(); panel && panel->panelGameExitOKBox)
                panel->panelGameExitOKBox->Close();
        };
    }
    if (sf::ui::Slider* slider = bgmVolumeBar.get())
        slider->onValueChanged += [self](float value) {
            // The volume is applied on each change while the slider moves, with no separate step
            // to confirm it.
            if (GameManager* manager = GameManager::Instance())
                manager->SetBGMVolume(value);
            if (UIOptionPanel* panel = self.get())
                WritePercent(panel->textBGMVolume, panel->bgmVolumeBar);
        };
    if (sf::ui::Slider* slider = effectVolumeBar.get())
        slider->onValueChanged += [self](float value) {
            if (GameManager* manager = GameManager::Instance())
                manager->SetEffectVolume(value);
            if (UIOptionPanel* panel = self.get())
                WritePercent(panel->textEffectVolume, panel->effectVolumeBar);
        };
}

void UIOptionPanel::Open() {
    UIBase::Open();
    SlidingPanel::SlideIn(*node(), panelRect.get());
    // Ties the back key to the exit button while the panel is open; Close undoes this with Forget.
    BackKey::Presses(*this, btnPanelExit.get());
    const GameManager* manager = GameManager::Instance();
    // Without a manager the panel still opens, but sliders and labels keep their earlier values.
    if (!manager)
        return;
    // A value that differs re-applies the same volume through the change notification.
    if (sf::ui::Slider* slider = bgmVolumeBar.get())
        slider->SetValue(manager->GetBGMVolume());
    // Written explicitly because a slider that already holds this value sends no change
    // notification, and the label would not be filled in.
    WritePercent(textBGMVolume, bgmVolumeBar);
    if (sf::ui::Slider* slider = effectVolumeBar.get())
        slider->SetValue(manager->GetEffectVolume());
    WritePercent(textEffectVolume, effectVolumeBar);
}

void UIOptionPanel::Close() {
    UIBase::Close();
    BackKey::Forget(*this);
    SlidingPanel::SlideOut(*node(), panelRect.get(), originPosition);
}
