/*
 * Wakes the button, then stores its node as the data value.
 */
#include "ui/framework/UIButtonBase.h"

namespace Brindle::UI {

void UIButtonBase::Awake() {
    UIButtonBaseOf::Awake();
    SetData(node());
}

}  // namespace Brindle::UI
