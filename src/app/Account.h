#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Event.h"
#include "runners/ModelDatabase.h"

/// The player's profile: gold, owned and chosen models, stage progress, volumes, the number of
/// finished matches and the review flag.
///
/// The live fields are kept in memory; storing them is not connected yet, so Load and Save
/// leave the profile as it is.
class Account {
public:
    using ModelType = ModelDatabase::ModelType;
    using AccountDelegate = sf::Event<int>;

    /// The stored record.
    struct Data {
        int32_t Header = 0;
        ModelType availableModels = ModelType::Common1;
        ModelType currentModel = ModelType::Common1;
        int32_t gold = 0;
        int32_t currentDifficultyIndex = 1;
        int32_t maxDifficultyIndex = 1;
        float bgmVolume = 0.5f;
        float effectVolume = 0.5f;
        int32_t playCount = 0;
        bool isReview = false;
    };

    static AccountDelegate onUpdatedGold;
    static AccountDelegate onUpdatedCharacter;
    static constexpr const char* SAVE_KEY = "data_1";

    Account();

    void Load();
    void Save();
    void ResetAccountData();

    void AddGold(int gold);
    int GetGold() const { return live.gold; }
    void SetBGMVolume(float volume) { live.bgmVolume = volume; }
    float GetBGMVolume() const { return live.bgmVolume; }
    void SetEffectVolume(float volume) { live.effectVolume = volume; }
    float GetEffectVolume() const { return live.effectVolume; }
    void RegisterAvailableModel(ModelType modelType);
    bool IsAvailableModel(ModelType modelType) const;
    ModelType GetAvailableModels() const { return live.availableModels; }
    void SetCurrentModel(ModelType modelType) { live.currentModel = modelType; }
    ModelType GetCurrentModel() const { return live.currentModel; }
    void SetCurrentDifficultyDataIndex(int index) { live.currentDifficultyIndex = index; }
    int GetCurrentDifficultyDataIndex() const { return live.currentDifficultyIndex; }
    void SetCurrentMaxDifficultyDataIndex(int index) { live.maxDifficultyIndex = index; }
    int GetCurrentMaxDifficultyDataIndex() const { return live.maxDifficultyIndex; }
    void AddPlayCount() { ++live.playCount; }
    int GetPlayCount() const { return live.playCount; }
    bool IsWirteReview() const { return live.isReview; }
    void SetWirteReview(bool value) { live.isReview = value; }

private:
    void InitializeData();

    Data data;
    Data live;
};
