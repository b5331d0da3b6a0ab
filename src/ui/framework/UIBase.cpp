/*
 * The state changes before the build step and the listeners run, so they already see the new one.
 */
#include "ui/framework/UIBase.h"

namespace Brindle::UI {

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
    if (built_.isInitialize)
        return;
    OnInitialize();
    // Set last, so a build that throws is tried again at the next opening.
    built_.isInitialize = true;
}

}  // namespace Brindle::UI
