/*
 * Polls "Cancel" once a frame and hands a press to Back, which tries its cases in order and stops
 * at the first that applies. Awake hooks the quit box's two events and keeps the listener ids in
 * wiring. Unwire uses those ids to take the listeners off again.
 */
#include "ui/UIBackKey.h"

#include "app/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "presentation/SceneTransitionManager.h"
#include "ui/UIGame.h"
#include "ui/UIPanelOKBox.h"
#include "ui/framework/UIBackStack.h"

UIBackKey::~UIBackKey() {
    Unwire();
}

void UIBackKey::Awake() {
    // Drops earlier listeners first, so that a repeated call cannot make one YES quit twice.
    Unwire();
    UIPanelOKBox* box = quitBox.get();
    if (!box)
        return;
    const sf::Ref<UIPanelOKBox> ref(box);
    wiring.ok = box->onOK.AddListener([] {
        if (GameManager* manager = GameManager::Instance())
            manager->Quit();
    });
    wiring.no = box->onExit.AddListener([ref] {
        if (UIPanelOKBox* b = ref.get())
            b->Close();
    });
}

void UIBackKey::Unwire() {
    if (UIPanelOKBox* box = quitBox.get()) {
        if (wiring.ok)
            box->onOK.RemoveListener(wiring.ok);
        if (wiring.no)
            box->onExit.RemoveListener(wiring.no);
    }
    wiring.ok = wiring.no = 0;
}

void UIBackKey::Update() {
    const sf::Input* input = engine().GetSystem<sf::Input>();
    if (input && input->GetButtonDown("Cancel"))
        Back();
}

void UIBackKey::Back() {
    if (const sf::Input* input = engine().GetSystem<sf::Input>();
        input && input->pointersCaptured())
        return;
    if (const SceneTransitionManager* cover = SceneTransitionManager::Instance();
        cover && cover->IsCovering())
        return;
    if (Brindle::UI::UIBackStack::Of(engine()).Back())
        return;
    const GameManager* manager = GameManager::Instance();
    if (manager && manager->GetGameState() == GameManager::GameState::Game) {
        if (UIGame* hud = engine().FindComponent<UIGame>())
            hud->Pause();
        // Returns even when no HUD is found: during a match the press never falls through to the
        // quit question.
        return;
    }
    if (UIPanelOKBox* box = quitBox.get())
        box->Open();
}
