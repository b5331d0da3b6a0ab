/*
 * Forwards effect clips to the application object with a slight random pitch, so repeats do not
 * sound identical.
 */
#include "runners/EffectSound.h"

#include "app/GameManager.h"

void PlayEffectSound(std::string_view name, int maxSimultaneousCount) {
    if (GameManager* gameManager = GameManager::Instance())
        gameManager->PlaySoundRandomPitch(AudioManager::SoundType::Effect, name, 0.9f, 1.1f,
                                          maxSimultaneousCount);
}
