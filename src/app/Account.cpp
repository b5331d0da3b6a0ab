#include "app/Account.h"

Account::AccountDelegate Account::onUpdatedGold;
Account::AccountDelegate Account::onUpdatedCharacter;

Account::Account() {
    InitializeData();
}

void Account::InitializeData() {
    live = Data{};
    data = live;
}

void Account::Load() {}

void Account::Save() {
    data = live;
}

void Account::ResetAccountData() {
    InitializeData();
    Save();
}

void Account::AddGold(int gold) {
    live.gold += gold;
    if (onUpdatedGold.ListenerCount() > 0)
        onUpdatedGold.Invoke(live.gold);
}

void Account::RegisterAvailableModel(ModelType modelType) {
    if (IsAvailableModel(modelType))
        return;
    live.availableModels = static_cast<ModelType>(static_cast<int32_t>(live.availableModels) |
                                                  static_cast<int32_t>(modelType));
    onUpdatedCharacter.Invoke(0);
}

bool Account::IsAvailableModel(ModelType modelType) const {
    return (static_cast<int32_t>(live.availableModels) & static_cast<int32_t>(modelType)) != 0;
}
