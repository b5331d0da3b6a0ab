/*
 * Aims the game-ready camera view at the match's start grid. Start and Update both go through
 * Bind, whose flag lets the work happen once.
 */
#include "presentation/MatchView.h"

#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/rig/CameraBrain.h"
#include "platform/rig/VirtualCamera.h"
#include "presentation/CameraManager.h"
#include "toolkit/VTXGrid.h"

using CameraMode = CameraController::CameraMode;

void MatchView::Start() {
    Bind();
}

void MatchView::Bind() {
    if (shown.bound)
        return;
    shown.bound = true;
    if (!ingame)
        ingame = engine().FindComponent<Ingame>();
    // The ready view looks over the start grid.
    Ingame* match = ingame.get();
    CameraManager* camera = CameraManager::Instance();
    if (match && camera) {
        // Without a start grid both targets stay as they were, though the brain still cuts. The
        // targets are set first, so the cut comes with the view already aimed.
        sf::Node* grid = match->startGrid ? match->startGrid->node() : nullptr;
        if (grid) {
            camera->SetFollowTarget(CameraMode::GameReady, grid);
            camera->SetLookAtTarget(CameraMode::GameReady, grid);
        }
        if (sf::CameraBrain* brain = camera->GetBrain())
            brain->Cut();
    }
}

void MatchView::Update() {
    Bind();
}
