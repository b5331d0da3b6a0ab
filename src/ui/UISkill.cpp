/*
 * The lock image's active state is the only record of the lock, so without an image IsLocked
 * returns false.
 */
#include "ui/UISkill.h"

void UISkill::Use() {
    ShowLock(true);
}

void UISkill::Lock() {
    ShowLock(true);
}

void UISkill::UnLock() {
    ShowLock(false);
}

bool UISkill::IsLocked() const {
    const sf::Node* lock = imgLock.get();
    return lock && lock->activeSelf();
}

void UISkill::ShowLock(bool shown) {
    if (sf::Node* lock = imgLock.get())
        lock->SetActive(shown);
}
