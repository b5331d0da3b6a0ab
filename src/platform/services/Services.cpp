/*
 * Assembles the service objects of one engine and drives them each frame. Install is the explicit
 * way in and can fail; Of finds the installed system or adds one kept in memory, so a wanted
 * Install has to come before the first Of.
 */
#include "platform/services/Services.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/DataFolder.h"
#include "platform/services/EncryptedFileStore.h"
#include "platform/services/MemoryStore.h"
#include "platform/services/StoreKey.h"

namespace sf {

Services& Services::Of(Engine& engine) {
    if (Services* services = engine.GetSystem<Services>())
        return *services;
    ServiceSettings settings;
    std::string error;
    // A failed load leaves `settings` at its defaults, so the world still gets services, with
    // empty identifiers and no placements.
    if (!ServiceSettings::Load(DataFolder::Default(), settings, error))
        Log::Error("[Services] " + error);
    return engine.AddSystem<Services>(engine, std::move(settings), std::make_unique<MemoryStore>(),
                                      std::nullopt);
}

Services* Services::Install(Engine& engine, const ServiceSettings& settings,
                            const std::optional<std::filesystem::path>& profile,
                            std::string& error) {
    std::unique_ptr<KeyValueStore> store;
    if (profile) {
        // Key and store are both obtained before anything is added, so a failure leaves the engine
        // without a half-built system.
        const std::optional<StoreKey> key = StoreKey::ForFolder(*profile, error);
        if (!key)
            return nullptr;
        store = EncryptedFileStore::Open(*profile, *key, error);
        if (!store)
            return nullptr;
    } else {
        store = std::make_unique<MemoryStore>();
    }
    return &engine.AddSystem<Services>(engine, settings, std::move(store), profile);
}

// Members are built in the order the header declares them. The settings, profile, loop and
// overlays must stay declared ahead of the three services, which receive them here. The XOR gives
// advertising a seed of its own that is still repeatable: engine seed 0 gives 0xAD5.
Services::Services(Engine& engine, ServiceSettings settings, std::unique_ptr<KeyValueStore> store,
                   std::optional<std::filesystem::path> profile)
    : settings_(std::move(settings)),
      profile_(std::move(profile)),
      store_(std::move(store)),
      loop_(engine),
      overlays_(engine),
      advertising_(loop_, overlays_, settings_.advertising, engine.settings().seed ^ 0xAD5u),
      gameServices_(loop_, overlays_, settings_.gameServices, profile_),
      review_(loop_, overlays_, settings_.review, profile_) {}

// Defined here because the header only forward-declares KeyValueStore, and deleting the store
// needs the full type.
Services::~Services() = default;

void Services::PollInput() {
    // Due answers run before the overlays advance; what they post in turn waits for a later frame.
    loop_.RunDue();
    overlays_.Advance();
}

}  // namespace sf
