/*
 * Adds a pause to the shared options panel, tracked by one flag: OpenPaused sets it, and Close and
 * OnDestroy lift the manager's pause only if it is set. A panel opened through plain Open
 * therefore never changes the pause state.
 */
#include "ui/UIPanelGameOption.h"

#include "app/GameManager.h"
#include "platform/core/Node.h"

void UIPanelGameOption::Open() {
    UIOptionPanel::Open();
    ShowNotes();
}

void UIPanelGameOption::OpenPaused() {
    // Set before Open, because Open calls ShowNotes, which picks the note by this flag.
    state_.pausing = true;
    Open();
    if (GameManager* manager = GameManager::Instance())
        manager->SetPaused(true);
}

void UIPanelGameOption::Close() {
    UIOptionPanel::Close();
    if (!state_.pausing)
        return;
    state_.pausing = false;
    if (GameManager* manager = GameManager::Instance())
        manager->SetPaused(false);
}

void UIPanelGameOption::OnDestroy() {
    // The course goes while paused only on the way out of the match, which ends the pause too.
    if (state_.pausing)
        if (GameManager* manager = GameManager::Instance())
            manager->SetPaused(false);
}

void UIPanelGameOption::ShowNotes() {
    if (sf::Node* note = runningNote.get())
        note->SetActive(!state_.pausing);
    if (sf::Node* note = pausedNote.get())
        note->SetActive(state_.pausing);
}

void UIPanelGameOption::ExitConfirmed() {
    if (GameManager* manager = GameManager::Instance())
        manager->DestroyGame();
}
