/*
 * Steps through the models by shop place and keeps the stand, title, markers, arrows and play
 * button in line with the one shown. Arrow presses, a purchase and the first display in Awake all
 * end in Select(ModelType), which sets `selected` first because UpdateUI reads it to decide on the
 * arrows. GetIndex and Find translate between kind and place through typeModelPairs. The arrows
 * move by one between 0 and ModelCount() - 1, so the models' indices need to fill that range
 * without gaps.
 */
#include "ui/UIModelSelector.h"

#include <algorithm>

#include "app/Account.h"
#include "app/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"
#include "presentation/LobbyPlayer.h"
#include "runners/Model.h"
#include "ui/ButtonSound.h"
#include "ui/UIPanelModelInfo.h"
#include "ui/framework/CanvasGroupController.h"
#include "ui/framework/UIButtonBase.h"

UIModelSelector::~UIModelSelector() {
    // Covers destruction without a prior OnDestroy. After one, the ids are already 0 and this does
    // nothing.
    Unwire();
}

void UIModelSelector::Awake() {
    gameManager = GameManager::Instance();
    // Drops earlier listeners first; otherwise a repeated Awake would leave two on an arrow and
    // one press would move two places.
    Unwire();
    const sf::Ref<UIModelSelector> self(this);
    auto onClick = [self](void (UIModelSelector::*act)()) {
        return [self, act](sf::Node*) {
            PlayButtonSound();
            if (UIModelSelector* selector = self.get())
                (selector->*act)();
        };
    };
    if (auto* button = btnLeft.get())
        wiring.left = button->onClick.AddListener(onClick(&UIModelSelector::Prev));
    if (auto* button = btnRight.get())
        wiring.right = button->onClick.AddListener(onClick(&UIModelSelector::Next));
    if (auto* button = btnModelInfo.get())
        wiring.info = button->onClick.AddListener([self](sf::Node*) {
            PlayButtonSound();
            UIModelSelector* selector = self.get();
            if (!selector)
                return;
            LobbyPlayer* stand = selector->lobbyPlayer.get();
            // The panel describes the model the stand reports as selected, not the one at
            // `selected`, so without a stand the button only makes its sound.
            if (UIPanelModelInfo* panel = selector->panelModelInfo.get(); panel && stand)
                panel->Open(stand->GetSelected());
        });
    if (UIPanelModelInfo* panel = panelModelInfo.get())
        wiring.buy = panel->onBuy.AddListener([self] {
            if (UIModelSelector* selector = self.get())
                if (LobbyPlayer* stand = selector->lobbyPlayer.get())
                    stand->OpenBuyEffect();
        });
    // A new model: the same place again, now owned.
    wiring.character = Account::onUpdatedCharacter.AddListener([self](int) {
        if (UIModelSelector* selector = self.get())
            selector->Select(selector->Find(selector->selected));
    });

    if (!lobbyPlayer)
        lobbyPlayer = engine().FindComponent<LobbyPlayer>();
    if (GameManager* manager = gameManager.get()) {
        // The map must be set before Select: without it GetIndex answers 0 for each kind and
        // ModelCount is 0, so both arrows would be hidden.
        typeModelPairs = &manager->GetAllModels();
        Select(manager->GetCurrentModel());
    }
}

void UIModelSelector::OnDestroy() {
    Unwire();
}

void UIModelSelector::Select(ModelType type) {
    selected = GetIndex(type);
    if (LobbyPlayer* stand = lobbyPlayer.get())
        stand->Select(type);
    UpdateUI(type);
    GameManager* manager = gameManager.get();
    const bool owned = manager && manager->IsAvailableModel(type);
    if (owned)
        manager->SetCurrentModel(type);
    // Otherwise the current model stays the last owned one shown.
    if (sf::Node* play = gameStartButtonObject.get())
        play->SetActive(owned);
}

void UIModelSelector::Select(int index) {
    Select(Find(index));
}

void UIModelSelector::Next() {
    // Stops at the last place: with 5 models, 4 + 1 is cut back to 4. With no models the limit is
    // -1; Find then gives None, and Select returns `selected` to 0 through GetIndex.
    selected = std::min(selected + 1, ModelCount() - 1);
    Select(selected);
}

void UIModelSelector::Prev() {
    selected = std::max(selected - 1, 0);
    Select(selected);
}

void UIModelSelector::UpdateUI(ModelType type) {
    // Both arrows are restored first, then the one at an end is hidden. With a single model, place
    // 0 is both ends and both arrows disappear.
    for (auto* arrows : {leftCanvasGroup.get(), rightCanvasGroup.get()})
        if (arrows)
            arrows->SetSetting(1.0f, true, true);
    if (selected <= 0)
        if (auto* arrows = leftCanvasGroup.get())
            arrows->SetSetting(0.0f, false, false);
    if (selected >= ModelCount() - 1)
        if (auto* arrows = rightCanvasGroup.get())
            arrows->SetSetting(0.0f, false, false);
    const GameManager* manager = gameManager.get();
    if (sf::ui::Text* title = textTitle.get()) {
        const Model* model = manager ? manager->GetModel(type) : nullptr;
        title->text = model ? model->Title : std::string();
    }
    const bool owned = manager && manager->IsAvailableModel(type);
    if (sf::Node* marker = notPossessedModel.get())
        marker->SetActive(!owned);
    if (sf::Node* marker = equippedModel.get())
        marker->SetActive(owned);
}

int UIModelSelector::GetIndex(ModelType type) const {
    if (typeModelPairs)
        for (const auto& [kind, model] : *typeModelPairs)
            if (kind == type && model)
                return model->index;
    return 0;
}

UIModelSelector::ModelType UIModelSelector::Find(int index) const {
    if (typeModelPairs)
        for (const auto& [kind, model] : *typeModelPairs)
            if (model && model->index == index)
                return kind;
    return ModelType::None;
}

int UIModelSelector::ModelCount() const {
    return typeModelPairs ? static_cast<int>(typeModelPairs->size()) : 0;
}

void UIModelSelector::Unwire() {
    // An id of 0 means nothing was registered. Removal goes through the current references, so
    // they must still name the objects they named in Awake when this runs.
    if (auto* button = btnLeft.get(); button && wiring.left)
        button->onClick.RemoveListener(wiring.left);
    if (auto* button = btnRight.get(); button && wiring.right)
        button->onClick.RemoveListener(wiring.right);
    if (auto* button = btnModelInfo.get(); button && wiring.info)
        button->onClick.RemoveListener(wiring.info);
    if (UIPanelModelInfo* panel = panelModelInfo.get(); panel && wiring.buy)
        panel->onBuy.RemoveListener(wiring.buy);
    if (wiring.character)
        Account::onUpdatedCharacter.RemoveListener(wiring.character);
    wiring = {};
}
