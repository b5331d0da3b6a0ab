#include "presentation/MatchView.h"

#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/rig/CameraBrain.h"
#include "platform/rig/VirtualCamera.h"
#include "presentation/CameraManager.h"
#include "runners/Model.h"
#include "runners/Player.h"
#include "toolkit/VTXGrid.h"

using CameraMode = CameraController::CameraMode;

namespace {

sf::Node* PlayerBody(const Ingame& match) {
    const Player* player = match.GetPlayer();
    const Model* model = player ? player->GetModel() : nullptr;
    return model ? model->node() : nullptr;
}

}  // namespace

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
    FollowMatch();
}

void MatchView::FollowMatch() {
    const Ingame* match = ingame.get();
    if (!match)
        return;
    // After the result the camera leaves the chase view.
    const int ended = match->IsState(Ingame::GameState::GameClear)  ? 2
                      : match->IsState(Ingame::GameState::GameOver) ? 1
                                                                    : 0;
    if (ended == shown.shownResult)
        return;
    shown.shownResult = ended;
    CameraManager* camera = CameraManager::Instance();
    sf::Node* body = PlayerBody(*match);
    if (!camera || !body || ended == 0)
        return;
    const CameraMode mode = ended == 2 ? CameraMode::GameClear : CameraMode::GameOver;
    camera->SetFollowTarget(mode, body);
    camera->SetLookAtTarget(mode, body);
    camera->SetMode(mode);
}
