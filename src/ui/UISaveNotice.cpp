/*
 * Shows a line of text for showSeconds when a save fails, or at the start when the profile is
 * read-only or unavailable.
 */
#include "ui/UISaveNotice.h"

#include "app/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"

// Without a plate, the label's own node is what gets shown and hidden.
sf::Node* UISaveNotice::Shown() const {
    if (sf::Node* node = plate.get())
        return node;
    const sf::ui::Text* line = label.get();
    return line ? line->node() : nullptr;
}

void UISaveNotice::Start() {
    if (sf::Node* shown = Shown())
        shown->SetActive(false);
    if (GameManager* manager = GameManager::Instance()) {
        state_.listened = manager;
        // The listener holds a bare this, so OnDestroy has to remove it before the component is
        // gone.
        state_.listener = manager->onSaveFailed.AddListener([this] { Show(NOT_SAVED_TEXT); });
    }
    const sf::Services& services = sf::Services::Of(engine());
    if (services.readOnly())
        Show(READ_ONLY_TEXT);
    else if (services.profileUnavailable())
        Show(UNAVAILABLE_TEXT);
}

void UISaveNotice::OnDestroy() {
    if (GameManager* manager = state_.listened.get())
        manager->onSaveFailed.RemoveListener(state_.listener);
}

void UISaveNotice::Show(const std::string& text) {
    sf::ui::Text* line = label.get();
    sf::Node* shown = Shown();
    if (!line || !shown)
        return;
    line->text = text;
    shown->SetActive(true);
    // Unscaled time lets the notice run out even while game time is stopped. A new notice replaces
    // the text and starts the wait afresh.
    state_.hideAt = engine().unscaledTime() + showSeconds;
}

bool UISaveNotice::IsShown() const {
    const sf::Node* shown = Shown();
    return shown && shown->activeSelf();
}

void UISaveNotice::Update() {
    if (IsShown() && engine().unscaledTime() >= state_.hideAt)
        Shown()->SetActive(false);
}
