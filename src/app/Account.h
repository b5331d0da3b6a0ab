#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "runners/ModelDatabase.h"

namespace sf {
class KeyValueStore;
}

/// The player's profile: gold, owned and chosen models, stage progress, volumes, the number of
/// finished matches and the review flag. Stored as one compact JSON record under "data_1" of
/// the encrypted key-value store; read at start-up and written only by Save.
class Account {
public:
    using ModelType = ModelDatabase::ModelType;
    using AccountDelegate = sf::Event<int>;

    /// The stored record; its members are written in this order.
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

    // One per thread, as the simulation plays several games at once on their own threads.
    static thread_local AccountDelegate onUpdatedGold;
    static thread_local AccountDelegate onUpdatedCharacter;
    static constexpr const char* SAVE_KEY = "data_1";
    /// Where a stored text that cannot be read as a profile is kept before the defaults
    /// replace it.
    static constexpr const char* UNREADABLE_KEY = "data_1.unreadable";
    /// A stored text shorter than this counts as no profile.
    static constexpr size_t MIN_PROFILE_CHARACTERS = 10;

    /// Writes the default profile when the store holds none. The store outlives the profile.
    explicit Account(sf::KeyValueStore& store);

    void Load();
    /// False when the store could not keep the record (logged by the store); the record
    /// stored before stays.
    bool Save();
    void ResetAccountData();
    /// Holds the profile to what the content has: a chosen model that is not one of `models`
    /// (the catalogue's), or not owned, becomes the first owned one (the starting model, then
    /// owned, when none is), and the stage numbers are held between 1 and `stageCount`. Each
    /// change is logged. Not saved at once.
    void FitToContent(std::span<const ModelType> models, int stageCount);

    /// Adds `gold` (negative for a purchase); the balance stops at the 32-bit limits.
    void AddGold(int gold);
    int GetGold() const { return gold; }
    void SetBGMVolume(float volume) { bgmVolume = volume; }
    float GetBGMVolume() const { return bgmVolume; }
    void SetEffectVolume(float volume) { effectVolume = volume; }
    float GetEffectVolume() const { return effectVolume; }
    void RegisterAvailableModel(ModelType modelType);
    bool IsAvailableModel(ModelType modelType) const;
    ModelType GetAvailableModels() const { return availableModels; }
    void SetCurrentModel(ModelType modelType) { currentModel = modelType; }
    ModelType GetCurrentModel() const { return currentModel; }
    void SetCurrentDifficultyDataIndex(int index) { currentDifficultyIndex = index; }
    int GetCurrentDifficultyDataIndex() const { return currentDifficultyIndex; }
    void SetCurrentMaxDifficultyDataIndex(int index) { maxDifficultyIndex = index; }
    int GetCurrentMaxDifficultyDataIndex() const { return maxDifficultyIndex; }
    /// One more finished match; the count stops at the largest 32-bit value.
    void AddPlayCount();
    int GetPlayCount() const { return playCount; }
    bool IsWirteReview() const { return isReview; }
    void SetWirteReview(bool value) { isReview = value; }

    /// The stored form of a record: compact JSON, members in declaration order.
    static std::string ToJson(const Data& data);
    /// Reads a record by member name; a missing member (or one of the wrong kind, which is
    /// logged) reads as 0 or false. False when the text is not a JSON object.
    static bool FromJson(std::string_view text, Data& data);
    /// The number of characters (not bytes) of a stored text.
    static size_t CountCharacters(std::string_view text);

private:
    void InitializeData();
    void SetDefaults();
    /// Copies the profile's members between the live profile and a record (they share the
    /// names); the header is always written as 0.
    template <class From, class To>
    static void CopyProfile(const From& from, To& to);

    sf::KeyValueStore& store;
    Data data;
    /// The stored text InitializeData found, which Load falls back to should the store no
    /// longer give one.
    std::string initialText;
    // The live profile, in this order.
    int32_t Header = 0;
    ModelType availableModels = ModelType::None;
    ModelType currentModel = ModelType::None;
    int32_t gold = 0;
    float bgmVolume = 0.0f;
    float effectVolume = 0.0f;
    int32_t currentDifficultyIndex = 0;
    int32_t maxDifficultyIndex = 0;
    int32_t playCount = 0;
    bool isReview = false;
};
