// The profile reader: any stored text is loaded without a crash, a hang or a leak, and the
// profile it gives is saved in a form that reads back to the same profile.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Account.h"
#include "platform/core/Log.h"
#include "platform/services/MemoryStore.h"

namespace {
bool Same(const Account::Data& a, const Account::Data& b) {
    return a.availableModels == b.availableModels && a.currentModel == b.currentModel &&
           a.gold == b.gold && a.currentDifficultyIndex == b.currentDifficultyIndex &&
           a.maxDifficultyIndex == b.maxDifficultyIndex && a.playCount == b.playCount &&
           a.isReview == b.isReview && a.bgmVolume == b.bgmVolume &&
           a.effectVolume == b.effectVolume;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        sf::Log::SetThreadSink([](sf::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    sf::MemoryStore store;
    store.SetString(Account::SAVE_KEY, std::string(reinterpret_cast<const char*>(data), size));
    Account account(store);
    account.Load();
    account.Save();
    const std::string saved = store.GetString(Account::SAVE_KEY, "");
    Account::Data first, second;
    if (!Account::FromJson(saved, first) || Account::ToJson(first) != saved)
        std::abort();
    Account again(store);
    again.Load();
    again.Save();
    if (!Account::FromJson(store.GetString(Account::SAVE_KEY, ""), second) || !Same(first, second))
        std::abort();
    return 0;
}
