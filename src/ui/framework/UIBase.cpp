/*
 * Tracks a panel's open state and builds it once: the first Open runs OnInitialize before onOpen
 * is raised, and later openings go straight to the event.
 */
#include "ui/framework/UIBase.h"

namespace Brindle::UI {

UIBase::UIBase(const UIBase& other)
    : sf::Component(other), onOpen(other.onOpen), onClose(other.onClose), state(other.state) {}

void UIBase::Open() {
    state = State::Opened;
    Initialize();
    onOpen.Invoke();
}

void UIBase::Close() {
    state = State::Closed;
    onClose.Invoke();
}

bool UIBase::IsOpenable() {
    return state != State::Working;
}

void UIBase::Initialize() {
    if (isInitialize)
        return;
    OnInitialize();
    isInitialize = true;
}

}  // namespace Brindle::UI
