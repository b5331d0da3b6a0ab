/*
 * FocusOn and FocusOut both go through Focus, which picks one colour of each pair and switches the
 * label images' nodes; empty image slots and an unset label are skipped.
 */
#include "ui/framework/UITabButton.h"

#include "platform/core/Node.h"

namespace Brindle::UI {

void UITabButton::FocusOn() {
    Focus(true);
}

void UITabButton::FocusOut() {
    Focus(false);
}

void UITabButton::Focus(bool on) {
    if (useSetFocusImageColor)
        for (const auto& img : imgLabel)
            if (img)
                img->color = on ? focusOnImageColor : focusOutImageColor;
    // Visibility follows the focus state even when useSetFocusImageColor is off.
    for (const auto& img : imgLabel)
        if (img)
            img->node()->SetActive(on);
    if (textLabel)
        textLabel->color = on ? focusOnTextColor : focusOutTextColor;
}

void UITabButton::SetTitle(const std::string& title) {
    if (textLabel)
        textLabel->text = title;
}

}  // namespace Brindle::UI
