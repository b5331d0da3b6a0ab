/*
 * Plays the button press effect through GameManager, or nothing when no instance exists.
 */
#include "ui/ButtonSound.h"

#include "app/AudioClipNames.h"
#include "app/GameManager.h"

void PlayButtonSound() {
    if (GameManager* manager = GameManager::Instance())
        manager->PlaySound(AudioManager::SoundType::Effect, AudioClipNames::UI_BUTTON_DOWN, 1);
}
