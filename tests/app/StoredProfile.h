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

/// The profile stored in `folder` now, read through a store of its own as the next run of the
/// game reads it (nothing is written).
inline Account::Data ReadStoredProfile(const std::filesystem::path& folder) {
    sf::Engine reader;
    std::string error;
    sf::Services* services = sf::Services::Install(reader, ShippedSettings(), folder, error);
    if (!services)
        throw std::runtime_error(error);
    Account::Data data;
    if (!Account::FromJson(services->store().GetString(Account::SAVE_KEY, ""), data))
        throw std::runtime_error("no readable profile in " + folder.string());
    return data;
}

}  // namespace apptest
