#pragma once
#include "platform/core/Object.h"
#include "ui/framework/UIButtonBase.h"

/// The HUD's skill button: a button wrapper with a lock image over it. The lock only shows or
/// hides; the button's interactable flag is never touched (whether the shown lock also stops
/// taps is up to the screen's content).
class UISkill : public Brindle::UI::UIButtonBase {
public:
    SF_COMPONENT(UISkill)

    /// The lock image over the button.
    sf::Ref<sf::Node> imgLock;

    /// After a tap: the lock shows, whether or not the skill could be used.
    void Use();
    void Lock();
    void UnLock();

    bool IsLocked() const;

private:
    void ShowLock(bool shown);
};
