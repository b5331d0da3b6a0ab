#include "ui/UIPanelOption.h"

#include "app/GameManager.h"

void UIPanelOption::Awake() {
    SimplePanel::Awake();
    Wire(btnQuit, [] {
        if (GameManager* manager = GameManager::Instance())
            manager->Quit();
    });
}
