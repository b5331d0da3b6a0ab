#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIButtonBase.h"

namespace Brindle::UI {

/// A button shown focused or unfocused: its label takes the focus colours, and its label
/// images the focus colours and visibility. Whatever is not set is left alone.
class UITabButton : public UIButtonBase {
public:
    SF_COMPONENT(UITabButton)

    glm::vec4 focusOutTextColor{1.0f};
    glm::vec4 focusOnTextColor{1.0f};
    sf::Ref<sf::ui::Text> textLabel;
    bool useSetFocusImageColor = true;
    glm::vec4 focusOutImageColor{1.0f};
    glm::vec4 focusOnImageColor{1.0f};
    std::vector<sf::Ref<sf::ui::Image>> imgLabel;

    /// Label images coloured (when useSetFocusImageColor) and shown, the label coloured.
    virtual void FocusOn();
    /// Label images coloured (when useSetFocusImageColor) and hidden, the label coloured.
    virtual void FocusOut();
    void SetTitle(const std::string& title);

private:
    void Focus(bool on);
};

}  // namespace Brindle::UI
