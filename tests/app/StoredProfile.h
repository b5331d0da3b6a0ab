#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "AppWorld.h"
#include "app/Account.h"
#include "platform/core/Engine.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"

namespace apptest {

/// The text stored under `key` in `folder` now (empty when none), read through a store of its
/// own as the next run of the game reads it (nothing is written).
inline std::string ReadStoredText(const std::filesystem::path& folder, const std::string& key) {
    sf::Engine reader;
    std::string error;
    sf::Services* services = sf::Services::Install(reader, ShippedSettings(), folder, error);
    if (!services)
        throw std::runtime_error(error);
    return services->store().GetString(key, "");
}

/// The profile stored in `folder` now.
inline Account::Data ReadStoredProfile(const std::filesystem::path& folder) {
    Account::Data data;
    if (!Account::FromJson(ReadStoredText(folder, Account::SAVE_KEY), data))
        throw std::runtime_error("no readable profile in " + folder.string());
    return data;
}

}  // namespace apptest
