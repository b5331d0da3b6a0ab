/*
 * Looks up a panel by its id and toggles it, or swaps it with the one in current.
 */
#include "ui/UIPanelController.h"

#include "platform/core/Node.h"
#include "ui/UIPanelGoldADS.h"
#include "ui/UIPanelOption.h"
#include "ui/UIPanelStageInfo.h"

void UIPanelController::Start() {
    StartRoutine(CloseOptionAfterFirstFrame());
}

sf::Routine UIPanelController::CloseOptionAfterFirstFrame() {
    co_await sf::EndOfFrame{};
    if (UIPanelOption* option = panelOption.get())
        option->Close();
}

Brindle::UI::UIBase* UIPanelController::Find(const std::string& name) const {
    if (name == "option")
        return panelOption.get();
    if (name == "gold-ads")
        return panelGoldADS.get();
    if (name == "stage")
        return panelStageInfo.get();
    return nullptr;
}

void UIPanelController::Open(const std::string& name) {
    if (name.empty())
        return;
    Brindle::UI::UIBase* panel = Find(name);
    if (!panel)
        return;
    Brindle::UI::UIBase* shown = current.get();
    // A panel that closed itself is still in current; without the visibility test, its button
    // would close it again instead of opening it.
    if (shown && shown->node()->activeInHierarchy() && shown == panel) {
        Close();
        return;
    }
    Close();
    panel->Open();
    currentID = name;
    current = panel;
}

// Leaves current set, so Open has to check whether that panel is still visible.
void UIPanelController::Close() {
    if (Brindle::UI::UIBase* shown = current.get())
        shown->Close();
}
