/*
 * Builds the services of a game world and drives them each frame. Install prepares a profile in a
 * fixed order (folder, lock, key, store) and hands the results to the Services system; without a
 * profile it uses a MemoryStore. Whether a lock is owned is what separates a writing run from a
 * read-only one, both here and in the members that ask for writableProfile.
 */
#include "platform/services/Services.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/DataFolder.h"
#include "platform/services/DurableFile.h"
#include "platform/services/EncryptedFileStore.h"
#include "platform/services/MemoryStore.h"
#include "platform/services/ProfileLock.h"
#include "platform/services/StoreKey.h"

namespace sf {

Services& Services::Of(Engine& engine) {
    if (Services* services = engine.GetSystem<Services>())
        return *services;
    // A failed load leaves these at their defaults, so the world still gets services, and the
    // error goes to the log.
    ServiceSettings settings;
    std::string error;
    if (!ServiceSettings::Load(DataFolder::Default(), settings, error))
        Log::Error("[Services] " + error);
    return engine.AddSystem<Services>(engine, std::move(settings), std::make_unique<MemoryStore>(),
                                      std::nullopt);
}

// The null returns after the lock is taken also let go of it, since `lock` is destroyed on the way
// out. The system is added to the engine only once every step has succeeded.
Services* Services::Install(Engine& engine, const ServiceSettings& settings,
                            const std::optional<std::filesystem::path>& profile, std::string& error,
                            std::chrono::milliseconds lockWait) {
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<ProfileLock> lock;
    if (profile) {
        if (!durable::EnsureFolder(*profile, error))
            return nullptr;
        // The lock before the first read: what this run reads is what the last writer left.
        lock = ProfileLock::ForFolder(*profile);
        switch (lock->Acquire(lockWait, error)) {
            case ProfileLock::Result::Held:
                break;
            case ProfileLock::Result::Busy:
                // Dropping the lock object is what marks the run read-only, here and later in
                // readOnly().
                lock.reset();
                Log::Warning("[Profile] " + profile->string() +
                             ": in use by another run of the game; this run reads it but saves "
                             "nothing there");
                break;
            case ProfileLock::Result::Failed:
                return nullptr;
        }
        // Both the key and the store must be told, or this run could create a key file or write
        // records in a profile that another run owns.
        const bool readOnly = !lock;
        const std::optional<StoreKey> key = StoreKey::ForFolder(*profile, error, readOnly);
        if (!key)
            return nullptr;
        store = EncryptedFileStore::Open(*profile, *key, error,
                                         readOnly ? EncryptedFileStore::Access::ReadOnly
                                                  : EncryptedFileStore::Access::ReadWrite);
        if (!store)
            return nullptr;
    } else {
        store = std::make_unique<MemoryStore>();
    }
    return &engine.AddSystem<Services>(engine, settings, std::move(store), profile,
                                       std::move(lock));
}

// Members are built in their declared order: the services read settings_, loop_ and overlays_, and
// writableProfile() needs profile_ and lock_, so those must stay declared first. Destruction runs
// in reverse, so the store is gone before the lock is released.
Services::Services(Engine& engine, ServiceSettings settings, std::unique_ptr<KeyValueStore> store,
                   std::optional<std::filesystem::path> profile, std::unique_ptr<ProfileLock> lock)
    : settings_(std::move(settings)),
      profile_(std::move(profile)),
      lock_(std::move(lock)),
      store_(std::move(store)),
      loop_(engine),
      overlays_(engine),
      advertising_(loop_, overlays_, settings_.advertising, engine.settings().seed ^ 0xAD5u),
      // A read-only run keeps the leaderboard, achievements and rating in memory.
      gameServices_(loop_, overlays_, settings_.gameServices, writableProfile()),
      review_(loop_, overlays_, settings_.review, writableProfile()) {}

// Defined here because the header only forward-declares KeyValueStore and ProfileLock, and
// unique_ptr needs the complete types to delete them.
Services::~Services() = default;

void Services::PollInput() {
    // Due answers run before the overlays advance; a call posted while the overlays advance waits
    // for a later frame.
    loop_.RunDue();
    overlays_.Advance();
}

}  // namespace sf
