/*
 * Shows one model's details and sells it to the player. Open fills the labels and decides from the
 * player's gold and owned models how the buy button and notes look. A purchase goes from
 * BuyRequest through the confirmation box to Confirm, and both ends test CanBuy, so what Open
 * displayed is never relied on for the sale. Awake keeps the id of each listener it adds, and
 * Unwire uses them to remove the listeners again.
 */
#include "ui/UIPanelModelInfo.h"

#include <algorithm>
#include <cstdio>

#include "app/GameManager.h"
#include "framework/Util.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "runners/Model.h"
#include "ui/BackKey.h"
#include "ui/ButtonSound.h"
#include "ui/SlidingPanel.h"
#include "ui/UIPanelController.h"
#include "ui/UIPanelOKBox.h"
#include "ui/framework/UIButtonBase.h"

// The buttons and the confirmation box are separate objects that may still exist after the panel,
// so its listeners are taken off them here.
UIPanelModelInfo::~UIPanelModelInfo() {
    Unwire();
}

void UIPanelModelInfo::Awake() {
    gameManager = GameManager::Instance();
    // Clears earlier wiring first, so a repeated Awake replaces the handlers instead of making
    // each press act twice.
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
    if (auto* button = btnGetGold.get())
        wiring.gold = button->onClick.AddListener([self](sf::Node*) {
            PlayButtonSound();
            if (self)
                self->GetGold();
        });
    SlidingPanel::Record(*node(), panelRect, originPosition);
}

// Climbs from the panel's parent and uses the first controller it meets. If there is none, the
// panel has simply closed.
void UIPanelModelInfo::GetGold() {
    Close();
    // The lobby this panel is part of opens its gold panel.
    for (sf::Node* n = node()->parent(); n; n = n->parent())
        if (UIPanelController* panels = n->GetComponent<UIPanelController>()) {
            panels->Open("gold-ads");
            return;
        }
}

void UIPanelModelInfo::ShowStats(const Model& model) {
    const GameManager* manager = gameManager.get();
    if (sf::ui::Text* text = textSpeed.get()) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.2f", model.speed);
        text->text = buffer;
    }
    if (sf::ui::Image* bar = speedBar.get(); bar && manager) {
        // Both ends start at this model's speed, so the range is valid even when the manager lists
        // no models or this one is not among them.
        float slowest = model.speed, fastest = model.speed;
        for (const auto& [type, other] : manager->GetAllModels())
            if (other) {
                slowest = std::min(slowest, other->speed);
                fastest = std::max(fastest, other->speed);
            }
        // The bar starts a tenth below the slowest speed, so the slowest model still shows a
        // little. With speeds from 5 to 10 the floor is 4.5: speed 5 fills 0.5 / 5.5, about 0.09,
        // and speed 10 fills it completely.
        const float floor = slowest * 0.9f;
        // The test avoids a division by zero when there is no span, as when all speeds are 0; the
        // bar is then full.
        bar->SetFillAmount(fastest > floor ? (model.speed - floor) / (fastest - floor) : 1.0f);
    }
    // The skill's name, icon and cooldown come from one matching entry. Without a match the three
    // texts are emptied, so nothing stays from the model shown before, and the icon keeps its
    // colour.
    const auto look = std::find_if(skillLooks.begin(), skillLooks.end(),
                                   [&](const SkillLook& l) { return l.skill == model.skillType; });
    if (sf::ui::Text* text = textSkill.get())
        text->text = look != skillLooks.end() ? look->name : std::string();
    if (sf::ui::Text* text = textSkillIcon.get()) {
        text->text = look != skillLooks.end() ? look->icon : std::string();
        if (look != skillLooks.end())
            text->color = look->color;
    }
    if (sf::ui::Text* text = textCooldown.get())
        text->text = look != skillLooks.end() ? look->cooldown : std::string();
}

void UIPanelModelInfo::Open(Model* model) {
    UIBaseOf::Open(model);
    selected = model;
    const GameManager* manager = gameManager.get();
    if (auto* button = btnBuy.get()) {
        button->node()->SetActive(true);
        // Hidden for a model already owned or when there is no model. If the manager is missing
        // the button stays visible, but CanBuy then refuses the press.
        if (!model || (manager && manager->IsAvailableModel(model->modelType)))
            button->node()->SetActive(false);
    }
    // Out of reach, the buy button looks it (decided here, as the price's colour is; a press
    // still asks with the gold of the moment).
    if (sf::Node* dim = buyOutOfReach.get())
        dim->SetActive(model && manager && manager->GetGold() < model->price);
    if (auto* text = textTitle.get())
        text->text = model ? model->Title : std::string();
    if (auto* text = textDescription.get())
        text->text = model ? model->Descrition : std::string();
    if (auto* text = textPrice.get()) {
        text->text = model ? Brindle::Util::ConvertToCommaText(model->price) : std::string();
        const bool tooDear = model && manager && manager->GetGold() < model->price;
        text->color = tooDear ? kPriceTooHighColor : kPriceColor;
    }
    if (model)
        ShowStats(*model);
    // No model counts as owned, which keeps the note about missing gold hidden.
    const bool owned = !model || (manager && manager->IsAvailableModel(model->modelType));
    // With a price of 1200 and 900 gold this is 300 and the note can show; with 1500 gold it is
    // -300, which hides the note and leaves its text alone.
    const int missing = model && manager ? model->price - manager->GetGold() : 0;
    if (sf::Node* note = notEnoughGold.get())
        note->SetActive(!owned && missing > 0);
    if (sf::ui::Text* text = textNotEnoughGold.get(); text && missing > 0)
        text->text = Brindle::Util::ConvertToCommaText(missing) + " MORE GOLD NEEDED";
    SlidingPanel::SlideIn(*node(), panelRect.get());
    BackKey::Presses(*this, btnClose.get());
}

void UIPanelModelInfo::Close() {
    UIBaseOf::Close();
    BackKey::Forget(*this);
    // With nothing selected CanBuy is false, so an OK that arrives after closing buys nothing.
    selected = nullptr;
    SlidingPanel::SlideOut(*node(), panelRect.get(), originPosition);
}

// The one rule for a sale, shared by request and confirmation: a model is selected, it is not
// owned yet, and the gold covers the price. Having exactly the price is enough.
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
        // Gold and ownership both change before the single Save, so they are stored together, and
        // onBuy comes last so that its listeners see the finished purchase.
        manager.AddGold(-model.price);
        manager.RegisterAvailableModel(model.modelType);
        manager.Save();
        onBuy.Invoke();
    }
    // Box and panel close whether or not the purchase went through.
    if (UIPanelOKBox* box = panelOKBox.get())
        box->Close();
    Close();
}

// An id of 0 means no listener was added. The ids are reset at the end, so calling this again does
// nothing, as when the destructor runs on a panel that never woke.
void UIPanelModelInfo::Unwire() {
    if (auto* button = btnClose.get(); button && wiring.close)
        button->onClick.RemoveListener(wiring.close);
    if (auto* button = btnBuy.get(); button && wiring.buy)
        button->onClick.RemoveListener(wiring.buy);
    if (auto* button = btnGetGold.get(); button && wiring.gold)
        button->onClick.RemoveListener(wiring.gold);
    if (UIPanelOKBox* box = panelOKBox.get(); box && wiring.ok)
        box->onOK.RemoveListener(wiring.ok);
    wiring.close = wiring.buy = wiring.ok = wiring.gold = 0;
}
