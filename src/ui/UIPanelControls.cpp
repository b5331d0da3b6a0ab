/*
 * Connects the control buttons and size sliders to the player options held by GameManager. An edit
 * copies the current options, changes one field of the copy and hands it back through SetOptions;
 * Show then refreshes the labels and sliders from the manager. The sliders pass false to
 * SetOptions and leave storing to Close, while the buttons go through Change, which omits that
 * argument. The panel holds no option values itself, just a flag that tells its own slider updates
 * from the player's.
 */
#include "ui/UIPanelControls.h"

#include <cmath>

#include "app/GameManager.h"
#include "app/PlayerOptions.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/BackKey.h"
#include "ui/ButtonSound.h"
#include "ui/SlidingPanel.h"
#include "ui/framework/UIButtonBase.h"

namespace {

void Write(const sf::Ref<sf::ui::Text>& label, const char* text) {
    if (sf::ui::Text* l = label.get())
        l->text = text;
}

// Rounds to the nearest whole percent instead of cutting off: 0.856 becomes 85.6 and reads "86%",
// where a plain cast would give 85.
std::string Percent(float scale) {
    return std::to_string(static_cast<int>(std::lround(scale * 100.0f))) + "%";
}

}  // namespace

void UIPanelControls::Awake() {
    SlidingPanel::Record(*node(), panelRect, originPosition);
    // The handlers run long after Awake has returned, so they capture a Ref and test it at the
    // press instead of relying on a bare this.
    const sf::Ref<UIPanelControls> self(this);
    if (btnClose)
        btnClose->onClick += [self](sf::Node*) {
            PlayButtonSound();
            if (self)
                self->Close();
        };
    // Takes a plain function pointer, so the lambdas passed below must not capture anything. A
    // button that is not set is skipped.
    const auto toggle = [self](const sf::Ref<Brindle::UI::UIButtonBase>& button,
                               void (*change)(PlayerOptions&)) {
        if (Brindle::UI::UIButtonBase* b = button.get())
            b->onClick += [self, change](sf::Node*) {
                PlayButtonSound();
                if (self)
                    self->Change(change);
            };
    };
    toggle(btnLeftHanded, [](PlayerOptions& o) { o.leftHanded = !o.leftHanded; });
    toggle(btnJoystickFixed, [](PlayerOptions& o) { o.joystickFixed = !o.joystickFixed; });
    toggle(btnReducedMotion, [](PlayerOptions& o) { o.reducedMotion = !o.reducedMotion; });
    toggle(btnVibration, [](PlayerOptions& o) { o.vibration = !o.vibration; });
    const auto size = [self](const sf::Ref<sf::ui::Slider>& slider, float PlayerOptions::*field) {
        if (sf::ui::Slider* s = slider.get()) {
            // The range is set before the listener is added, so nothing the slider does on getting
            // its new limits can reach the handler.
            s->minValue = PlayerOptions::MIN_SIZE;
            s->maxValue = PlayerOptions::MAX_SIZE;
            s->onValueChanged += [self, field](float value) {
                UIPanelControls* panel = self.get();
                GameManager* manager = GameManager::Instance();
                // Show sets these same sliders. Without the showing test, a value set there could
                // come back here as an edit and call Show again.
                if (!panel || panel->state_.showing || !manager)
                    return;
                PlayerOptions options = manager->GetOptions();
                options.*field = value;
                manager->SetOptions(options, false);  // stored when the panel closes
                panel->Show();
            };
        }
    };
    size(joystickSizeBar, &PlayerOptions::joystickSize);
    size(buttonSizeBar, &PlayerOptions::buttonSize);
}

void UIPanelControls::Change(void (*change)(PlayerOptions&)) {
    GameManager* manager = GameManager::Instance();
    if (!manager)
        return;
    PlayerOptions options = manager->GetOptions();
    change(options);
    manager->SetOptions(options);
    Show();
}

void UIPanelControls::Show() {
    const GameManager* manager = GameManager::Instance();
    if (!manager)
        return;
    const PlayerOptions& o = manager->GetOptions();
    Write(textLeftHanded, o.leftHanded ? "ON" : "OFF");
    Write(textJoystickFixed, o.joystickFixed ? "FIXED" : "FLOATING");
    Write(textReducedMotion, o.reducedMotion ? "ON" : "OFF");
    Write(textVibration, o.vibration ? "ON" : "OFF");
    // Held up across both SetValue calls, because neither is a move by the player, and lowered
    // again before the percentages are written.
    state_.showing = true;
    if (sf::ui::Slider* s = joystickSizeBar.get())
        s->SetValue(o.joystickSize);
    if (sf::ui::Slider* s = buttonSizeBar.get())
        s->SetValue(o.buttonSize);
    state_.showing = false;
    if (sf::ui::Text* l = textJoystickSize.get())
        l->text = Percent(o.joystickSize);
    if (sf::ui::Text* l = textButtonSize.get())
        l->text = Percent(o.buttonSize);
}

void UIPanelControls::Open() {
    UIBase::Open();
    SlidingPanel::SlideIn(*node(), panelRect.get());
    // Until Close forgets it, the back key works as a press of btnClose, including its sound.
    BackKey::Presses(*this, btnClose.get());
    Show();
}

void UIPanelControls::Close() {
    UIBase::Close();
    // Stores the slider changes that were handed over with false; a drag changes the live options
    // many times but is stored once, here.
    if (GameManager* manager = GameManager::Instance())
        manager->StoreOptions();
    BackKey::Forget(*this);
    SlidingPanel::SlideOut(*node(), panelRect.get(), originPosition);
}
