/*
 * Keeps the pointer and selection flags of a widget and turns them into one state shown on its
 * target graphic. Event handlers only set flags and call RefreshLook, which queues the widget with
 * the UISystem; ApplyLook then works the state out from the flags as they are at that moment.
 * OnDisable is the exception and applies the look directly.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISystem.h"

namespace sf::ui {
namespace {
const std::string kNoSprite;
}  // namespace

// The list refers to widgets by pointer, so one that is still queued must leave it before its
// memory goes. Both flags are passed on so that the UISystem knows what to undo.
Selectable::~Selectable() {
    // A widget that never woke (its node was switched off before it could) may still have asked
    // for its look: it leaves that list too.
    if ((look_.counted || look_.stale) && node())
        if (UISystem* ui = UISystem::Find(node()->engine()))
            ui->SelectableGone(this, look_.counted, look_.stale);
}

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable)
        return;
    interactable_ = interactable;
    RefreshLook();
}

// A widget whose own flag is true still reads false under a canvas group that is not interactable.
// The node is checked first because the group lookup needs one.
bool Selectable::IsInteractable() const {
    return interactable_ && node() && InheritedGroupState(*node()).interactable;
}

// The order of the tests is the priority. A widget both selected and held shows Pressed, and after
// the release Selected, even with the pointer still over it; Disabled beats them all.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (pointer_.down)
        return SelectionState::Pressed;
    if (pointer_.selected)
        return SelectionState::Selected;
    if (pointer_.inside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// Null also when there is no target graphic, as the cast passes a null pointer through.
Image* Selectable::image() const {
    return dynamic_cast<Image*>(targetGraphic.get());
}

void Selectable::ApplyLook() {
    Graphic* graphic = targetGraphic.get();
    if (!graphic)
        return;
    const SelectionState s = currentSelectionState();
    if (transition == Transition::ColorTint) {
        switch (s) {
            case SelectionState::Normal:
                graphic->SetTint(colors.normalColor);
                break;
            case SelectionState::Highlighted:
                graphic->SetTint(colors.highlightedColor);
                break;
            case SelectionState::Pressed:
                graphic->SetTint(colors.pressedColor);
                break;
            case SelectionState::Selected:
                graphic->SetTint(colors.selectedColor);
                break;
            case SelectionState::Disabled:
                graphic->SetTint(colors.disabledColor);
                break;
        }
    } else if (transition == Transition::SpriteSwap) {
        if (Image* img = image()) {
            switch (s) {
                case SelectionState::Normal:
                    // An empty name removes the override, so the graphic's own picture shows
                    // again.
                    img->SetOverrideSprite({});
                    break;
                case SelectionState::Highlighted:
                    img->SetOverrideSprite(spriteState.highlightedSprite);
                    break;
                case SelectionState::Pressed:
                    img->SetOverrideSprite(spriteState.pressedSprite);
                    break;
                case SelectionState::Selected:
                    img->SetOverrideSprite(spriteState.selectedSprite);
                    break;
                case SelectionState::Disabled:
                    img->SetOverrideSprite(spriteState.disabledSprite);
                    break;
            }
        }
    }
}

void Selectable::RefreshLook() {
    // Several changes before the next drawing make a single entry in the list. ApplyLook does not
    // clear the flag, so calling it directly leaves a queued widget queued.
    if (look_.stale || !node())
        return;
    look_.stale = true;
    UISystem::Of(engine()).LookChanged(this);
}

void Selectable::Awake() {
    if (!targetGraphic)
        targetGraphic = node()->GetComponent<Graphic>();
    // Counted once however often Awake runs, and ahead of the RefreshLook below, so that the list
    // has room for this widget.
    if (!look_.counted) {
        look_.counted = true;
        UISystem::Of(engine()).SelectableAwake();
    }
    RefreshLook();
}

void Selectable::OnEnable() {
    RefreshLook();
}

// Shown at once: a widget switched off is not looked at again until it is back, while its
// graphic may still be drawn.
void Selectable::OnDisable() {
    // A press or hover must not survive being switched off, or the widget could come back looking
    // pressed. The selected flag stays until OnDeselect.
    pointer_.down = pointer_.inside = false;
    ApplyLook();
}

void Selectable::OnTransformParentChanged() {
    RefreshLook();  // under other canvas groups now
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerButton::Primary)
        return;
    if (IsInteractable())
        if (EventSystem* es = data.eventSystem)
            es->SetSelectedGameObject(node());
    // Recorded even when the widget is not interactable: it shows Disabled for now, but turns
    // Pressed if it is enabled while still held.
    pointer_.down = true;
    RefreshLook();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerButton::Primary)
        return;
    pointer_.down = false;
    RefreshLook();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointer_.inside = true;
    RefreshLook();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointer_.inside = false;
    RefreshLook();
}

void Selectable::OnSelect(BaseEventData&) {
    pointer_.selected = true;
    RefreshLook();
}

void Selectable::OnDeselect(BaseEventData&) {
    pointer_.selected = false;
    RefreshLook();
}

}  // namespace sf::ui
