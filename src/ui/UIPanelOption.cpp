#include "ui/UIPanelOption.h"

#include "app/GameManager.h"

void UIPanelOption::ExitConfirmed() {
    if (GameManager* manager = GameManager::Instance())
        manager->Quit();
}
