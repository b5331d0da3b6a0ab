/*
 * Ends the match through the application object once exit is confirmed.
 */
#include "ui/UIPanelGameOption.h"

#include "app/GameManager.h"

void UIPanelGameOption::ExitConfirmed() {
    if (GameManager* manager = GameManager::Instance())
        manager->DestroyGame();
}
