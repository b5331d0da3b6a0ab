/*
 * Keeps one player's profile as live members and carries it to and from a single JSON text in the
 * key-value store. The constructor either writes a default profile or holds on to the text it
 * found, and in that case the live members stay zero until Load parses it. Load goes from text to
 * record to live members, and Save takes the same path backwards. Changes made in between,
 * including those of FitToContent and AddGold, stay in memory until Save is called.
 */
#include "app/Account.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/services/KeyValueStore.h"

thread_local Account::AccountDelegate Account::onUpdatedGold;
thread_local Account::AccountDelegate Account::onUpdatedCharacter;

namespace {

using Json = nlohmann::json;

void Warn(std::string_view member, std::string_view expected) {
    sf::Log::Warning("[Account] " + std::string(Account::SAVE_KEY) + ": member '" +
                     std::string(member) + "': expected " + std::string(expected) + "; read as 0");
}

// A missing member reads as 0 silently, while a present one that does not fit is logged unless
// `quiet` is set.
int32_t ReadInt(const Json& record, const char* member, bool quiet = false) {
    const auto it = record.find(member);
    if (it == record.end())
        return 0;
    if (it->is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so they are compared as such:
        // 3000000000 exceeds 2147483647 and falls through to the warning instead of wrapping to a
        // negative number.
        if (it->is_number_unsigned()) {
            const uint64_t u = it->get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return static_cast<int32_t>(u);
        } else {
            const int64_t i = it->get<int64_t>();
            if (i >= std::numeric_limits<int32_t>::min() &&
                i <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(i);
        }
    } else if (it->is_number_float()) {
        // 3.0 for 3 is accepted; a fraction or a number beyond 32 bits is not.
        const double d = it->get<double>();
        // The range is tested before the cast, because converting a double outside the range of
        // int32_t is undefined. So 1e3 gives 1000, while 2.5 and 1e10 are refused.
        if (std::trunc(d) == d && d >= std::numeric_limits<int32_t>::min() &&
            d <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(d);
    }
    if (!quiet)
        Warn(member, "a 32-bit integer");
    return 0;
}

// Integers are accepted too, so a volume stored as 1 reads as 1.0. A number such as 1e39 is finite
// as a double but beyond a float, and reads as 0.
float ReadFloat(const Json& record, const char* member) {
    const auto it = record.find(member);
    if (it == record.end())
        return 0.0f;
    if (it->is_number()) {
        const double d = it->get<double>();
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
            return static_cast<float>(d);
    }
    Warn(member, "a 32-bit number");
    return 0.0f;
}

// Only a JSON boolean counts: 1 or a quoted "true" is logged and reads as false.
bool ReadBool(const Json& record, const char* member) {
    const auto it = record.find(member);
    if (it == record.end())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    Warn(member, "true or false");
    return false;
}

/// `"member":`, after a comma unless it is the first member.
void AppendName(std::string& out, const char* member) {
    // The text starts as a lone opening brace, so a length of 1 means that no member has been
    // written yet.
    if (out.size() > 1)
        out += ',';
    out += '"';
    out += member;
    out += "\":";
}

void AppendInt(std::string& out, const char* member, int32_t value) {
    AppendName(out, member);
    out += std::to_string(value);
}

/// The shortest text that reads back as the same float, always with a decimal point.
void AppendFloat(std::string& out, const char* member, float value) {
    AppendName(out, member);
    // JSON has no infinities or NaN: such a value would make the whole record unreadable.
    if (!std::isfinite(value))
        value = 0.0f;
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view text(buffer, ec == std::errc() ? static_cast<size_t>(end - buffer) : 0);
    out += text;
    // 1.0 comes out of to_chars as "1" and gets ".0" added; "0.5" and forms with an exponent such
    // as "1e+20" are already floats to a JSON reader.
    if (text.find_first_of(".e") == std::string_view::npos)
        out += ".0";
}

}  // namespace

// The counts are asked for their side effect alone. They reach the calling thread's events, so
// this helps only the thread that constructs the account.
Account::Account(sf::KeyValueStore& store) : store(store) {
    // A thread's events come into being when first used, which takes memory: here, rather
    // than in a match frame that pays out gold.
    onUpdatedGold.ListenerCount();
    onUpdatedCharacter.ListenerCount();
    InitializeData();
}

// Counts the bytes that do not continue a UTF-8 sequence (those of the form 10xxxxxx): a letter
// stored as 0xC3 0xA9 adds one, for its first byte.
size_t Account::CountCharacters(std::string_view text) {
    size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Serves both directions, since Data and Account name their members alike. A new profile member
// has to be added here as well as in ToJson and FromJson, or it is dropped on the way.
template <class From, class To>
void Account::CopyProfile(const From& from, To& to) {
    to.Header = 0;
    to.availableModels = from.availableModels;
    to.currentModel = from.currentModel;
    to.gold = from.gold;
    to.currentDifficultyIndex = from.currentDifficultyIndex;
    to.maxDifficultyIndex = from.maxDifficultyIndex;
    to.bgmVolume = from.bgmVolume;
    to.effectVolume = from.effectVolume;
    to.playCount = from.playCount;
    to.isReview = from.isReview;
}

// The defaults are the member initializers of Data; those of the live members are zeros and None.
void Account::SetDefaults() {
    CopyProfile(Data{}, *this);
}

void Account::InitializeData() {
    std::string text = store.GetString(SAVE_KEY, "");
    // Only the length is judged here. A long enough text that cannot be parsed still counts as a
    // profile, so it is not overwritten before Load has dealt with it.
    if (CountCharacters(text) >= MIN_PROFILE_CHARACTERS) {
        initialText = std::move(text);
        return;  // a profile exists; Load reads it
    }
    SetDefaults();
    Save();
}

void Account::Load() {
    std::string text = store.GetString(SAVE_KEY, "");
    // The live profile was never set when the constructor found a profile: the one found
    // then serves rather than a profile of zeros.
    if (CountCharacters(text) < MIN_PROFILE_CHARACTERS)
        text = std::move(initialText);
    // The fallback serves one Load only. A later Load that finds no profile returns below and
    // leaves the live members as they are.
    initialText.clear();
    if (CountCharacters(text) < MIN_PROFILE_CHARACTERS)
        return;
    Data read;
    if (!FromJson(text, read)) {
        // Kept aside rather than lost, and the player starts from the default profile
        // instead of one with no model and no stage.
        const bool kept = store.SetString(UNREADABLE_KEY, text);
        sf::Log::Error(
            "[Account] " + std::string(SAVE_KEY) + ": the stored profile (" +
            std::to_string(CountCharacters(text)) + " characters) is not a readable record; " +
            (kept ? "it is kept under '" + std::string(UNREADABLE_KEY) + "' and " : std::string()) +
            "the default profile is used");
        SetDefaults();
        // Save writes over SAVE_KEY, so it may run only once the copy under the other key has been
        // stored.
        if (kept)
            Save();  // else the unreadable text stays where it is
        return;
    }
    data = read;
    CopyProfile(data, *this);
}

// The record is refreshed from the live members first, even if the store then fails to keep it.
bool Account::Save() {
    CopyProfile(*this, data);
    return store.SetString(SAVE_KEY, ToJson(data));
}

// Works on the live members directly and raises no event, so it belongs after Load, which would
// overwrite its corrections.
void Account::FitToContent(std::span<const ModelType> models, int stageCount) {
    const auto note = [](const std::string& what) {
        sf::Log::Warning("[Account] " + std::string(SAVE_KEY) + ": " + what);
    };
    const auto name = [](ModelType type) { return std::to_string(static_cast<int32_t>(type)); };
    std::vector<ModelType> catalogue(models.begin(), models.end());
    std::erase(catalogue, ModelType::None);  // a template of no model's name
    // Sorting makes the choice independent of the order of `models`. Comparing as unsigned puts a
    // model that uses the top bit last rather than first.
    std::sort(catalogue.begin(), catalogue.end(), [](ModelType a, ModelType b) {
        return static_cast<uint32_t>(a) < static_cast<uint32_t>(b);
    });
    const bool known =
        std::find(catalogue.begin(), catalogue.end(), currentModel) != catalogue.end();
    // With an empty catalogue there is nothing to choose from, and the model is left alone.
    // Otherwise, with models 1, 4 and 8 in the catalogue, 6 (2 and 4) owned and 2 chosen, 2 is
    // unknown and 4 becomes the choice.
    if (!(known && IsAvailableModel(currentModel)) && !catalogue.empty()) {
        const auto owned = std::find_if(catalogue.begin(), catalogue.end(),
                                        [&](ModelType type) { return IsAvailableModel(type); });
        ModelType chosen = owned != catalogue.end() ? *owned : catalogue.front();
        if (owned == catalogue.end()) {
            // With nothing owned, the default profile's model is preferred, and the lowest of the
            // catalogue is taken only when that one is absent.
            const ModelType starting = Data{}.currentModel;
            if (std::find(catalogue.begin(), catalogue.end(), starting) != catalogue.end())
                chosen = starting;
            note("no model of the catalogue is owned; model " + name(chosen) + " is added");
            availableModels = static_cast<ModelType>(static_cast<int32_t>(availableModels) |
                                                     static_cast<int32_t>(chosen));
        }
        note("the chosen model " + name(currentModel) + " is " +
             (known ? "not owned" : "no model of the catalogue") + "; model " + name(chosen) +
             " is chosen instead");
        currentModel = chosen;
    }
    // At least 1, because std::clamp requires its lower bound not to exceed the upper. With 5
    // stages an index of 7 becomes 5 and 0 becomes 1; with no stages both become 1.
    const int last = std::max(1, stageCount);
    const auto fit = [&](int32_t& index, const char* member) {
        const int32_t held = std::clamp<int32_t>(index, 1, last);
        if (held == index)
            return;
        note(std::string(member) + " " + std::to_string(index) + " is no stage (there are " +
             std::to_string(stageCount) + "); " + std::to_string(held) + " is used");
        index = held;
    };
    fit(maxDifficultyIndex, "maxDifficultyIndex");
    fit(currentDifficultyIndex, "currentDifficultyIndex");
}

void Account::ResetAccountData() {
    SetDefaults();
    Save();
}

// Written by hand because nlohmann's default object sorts its members by name. Equal records give
// equal text, which the profile fuzz target compares.
std::string Account::ToJson(const Data& d) {
    std::string out = "{";
    AppendInt(out, "Header", 0);
    AppendInt(out, "availableModels", static_cast<int32_t>(d.availableModels));
    AppendInt(out, "currentModel", static_cast<int32_t>(d.currentModel));
    AppendInt(out, "gold", d.gold);
    AppendInt(out, "currentDifficultyIndex", d.currentDifficultyIndex);
    AppendInt(out, "maxDifficultyIndex", d.maxDifficultyIndex);
    AppendFloat(out, "bgmVolume", d.bgmVolume);
    AppendFloat(out, "effectVolume", d.effectVolume);
    AppendInt(out, "playCount", d.playCount);
    AppendName(out, "isReview");
    out += d.isReview ? "true" : "false";
    out += '}';
    return out;
}

bool Account::FromJson(std::string_view text, Data& d) {
    // With exceptions turned off, broken text yields a discarded value. That is no object, so it
    // is refused below before `d` is touched.
    const Json record = Json::parse(text, nullptr, false);
    if (!record.is_object())
        return false;
    d.Header = ReadInt(record, "Header", true);  // reserved, ignored
    d.availableModels = static_cast<ModelType>(ReadInt(record, "availableModels"));
    d.currentModel = static_cast<ModelType>(ReadInt(record, "currentModel"));
    d.gold = ReadInt(record, "gold");
    d.currentDifficultyIndex = ReadInt(record, "currentDifficultyIndex");
    d.maxDifficultyIndex = ReadInt(record, "maxDifficultyIndex");
    d.bgmVolume = ReadFloat(record, "bgmVolume");
    d.effectVolume = ReadFloat(record, "effectVolume");
    d.playCount = ReadInt(record, "playCount");
    d.isReview = ReadBool(record, "isReview");
    return true;
}

void Account::AddGold(int amount) {
    // The shop checks the balance first; only the 32-bit limits hold it.
    gold = sf::SaturatingAdd(gold, amount);
    // Listeners receive the new balance, not the amount added.
    if (onUpdatedGold.ListenerCount() > 0)
        onUpdatedGold.Invoke(gold);
}

void Account::AddPlayCount() {
    playCount = sf::SaturatingAdd(playCount, 1);
}

// Registering an owned model again does nothing and raises no event. The event carries a constant
// 0, so a listener has to ask the account what is owned.
void Account::RegisterAvailableModel(ModelType modelType) {
    if (IsAvailableModel(modelType))
        return;
    // Models are bits of one number: owning 5 and adding 2 gives 7.
    availableModels = static_cast<ModelType>(static_cast<int32_t>(availableModels) |
                                             static_cast<int32_t>(modelType));
    onUpdatedCharacter.Invoke(0);
}

// Tests for shared bits: with 5 owned, 4 is available and 2 is not. A value with no bits set is
// never available.
bool Account::IsAvailableModel(ModelType modelType) const {
    return (static_cast<int32_t>(availableModels) & static_cast<int32_t>(modelType)) != 0;
}
