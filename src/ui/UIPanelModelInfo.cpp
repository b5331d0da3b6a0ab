#include "ui/UIPanelModelInfo.h"

#include "app/GameManager.h"
#include "framework/Util.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"
#include "runners/Model.h"
#include "ui/BackKey.h"
#include "ui/ButtonSound.h"
#include "ui/SlidingPanel.h"
#include "ui/UIPanelOKBox.h"
#include "ui/framework/UIButtonBase.h"

UIPanelModelInfo::~UIPanelModelInfo() {
    Unwire();
}

void UIPanelModelInfo::Awake() {
    gameManager = GameManager::Instance();
    Unwire();
    const sf::Ref<UIPanelModelInfo> self(this);
    if (auto* button = btnClose.get())
        wiring.close = button->onClick.AddListener([self](sf::Node*) {
            PlayButtonSound();
            if (self)
                self->Close();
        });
    // The buy button plays nothing: the confirmation box's buttons do.
    if (auto* button = btnBuy.get())
        wiring.buy = button->onClick.AddListener([self](sf::Node*) {
            if (self)
                self->BuyRequest();
        });
    if (UIPanelOKBox* box = panelOKBox.get())
        wiring.ok = box->onOK.AddListener([self] {
            if (self)
                self->Confirm();
        });
    SlidingPanel::Record(*node(), panelRect, originPosition);
}

void UIPanelModelInfo::Open(Model* model) {
    UIBaseOf::Open(model);
    selected = model;
    const GameManager* manager = gameManager.get();
    if (auto* button = btnBuy.get()) {
        button->node()->SetActive(true);
        if (!model || (manager && manager->IsAvailableModel(model->modelType)))
            button->node()->SetActive(false);
    }
    if (auto* text = textTitle.get())
        text->text = model ? model->Title : std::string();
    if (auto* text = textDescription.get())
        text->text = model ? model->Descrition : std::string();
    if (auto* text = textPrice.get()) {
        text->text = model ? Brindle::Util::ConvertToCommaText(model->price) : std::string();
        const bool tooDear = model && manager && manager->GetGold() < model->price;
        text->color = tooDear ? kPriceTooHighColor : kPriceColor;
    }
    SlidingPanel::SlideIn(*node(), panelRect.get());
    BackKey::Presses(*this, btnClose.get());
}

void UIPanelModelInfo::Close() {
    UIBaseOf::Close();
    BackKey::Forget(*this);
    selected = nullptr;
    SlidingPanel::SlideOut(*node(), panelRect.get(), originPosition);
}

bool UIPanelModelInfo::CanBuy() const {
    const Model* model = selected.get();
    const GameManager* manager = gameManager.get();
    return model && manager && !manager->IsAvailableModel(model->modelType) &&
           manager->GetGold() >= model->price;
}

void UIPanelModelInfo::BuyRequest() {
    if (!CanBuy())
        return;
    if (UIPanelOKBox* box = panelOKBox.get())
        box->Open();
}

void UIPanelModelInfo::Confirm() {
    // Checked again: the gold or the owned models may have changed since the request.
    if (CanBuy()) {
        const Model& model = *selected;
        GameManager& manager = *gameManager;
        manager.AddGold(-model.price);
        manager.RegisterAvailableModel(model.modelType);
        manager.Save();
        onBuy.Invoke();
    }
    if (UIPanelOKBox* box = panelOKBox.get())
        box->Close();
    Close();
}

void UIPanelModelInfo::Unwire() {
    if (auto* button = btnClose.get(); button && wiring.close)
        button->onClick.RemoveListener(wiring.close);
    if (auto* button = btnBuy.get(); button && wiring.buy)
        button->onClick.RemoveListener(wiring.buy);
    if (UIPanelOKBox* box = panelOKBox.get(); box && wiring.ok)
        box->onOK.RemoveListener(wiring.ok);
    wiring.close = wiring.buy = wiring.ok = 0;
}
