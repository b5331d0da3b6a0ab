#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/services/LocalAdvertising.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/LocalReview.h"
#include "platform/services/OverlayHost.h"
#include "platform/services/ServiceLoop.h"
#include "platform/services/ServiceSettings.h"

namespace sf {

class Engine;
class KeyValueStore;
class ProfileLock;

/// The outside services of one game world: the encrypted store, advertising, game services
/// and review, with the overlays they show. At the start of each frame it delivers the
/// services' answers that are due and advances the overlays.
///
/// With a profile folder the store and the services' records are files in it; without one
/// everything stays in memory, so runs that must not touch the player's files (tests, headless
/// runs without --profile) leave no trace. A run holds its profile's lock (ProfileLock) from
/// before the first read until it ends; when another run holds it still after kLockWait,
/// this one reads the profile but writes nothing there (readOnly), and says so in the log.
class Services final : public EngineSystem {
public:
    /// How long a run waits for another run on the same profile to let go of it.
    static constexpr std::chrono::milliseconds kLockWait{5000};

    /// The world's services, installed in memory with the settings of the content folder
    /// when there are none yet.
    static Services& Of(Engine& engine);
    /// Installs services on the profile folder (none: in memory), with the store key from
    /// STILLFIRE_STORE_KEY or the folder's key file. Null with `error` when the folder or the
    /// key cannot be had. Install before the renderer (see OverlayHost). `lockWait`: how
    /// long to wait for another run holding the profile.
    static Services* Install(Engine& engine, const ServiceSettings& settings,
                             const std::optional<std::filesystem::path>& profile,
                             std::string& error, std::chrono::milliseconds lockWait = kLockWait);

    /// With `lock` (held) the run writes `profile`; without one a profile is read-only.
    Services(Engine& engine, ServiceSettings settings, std::unique_ptr<KeyValueStore> store,
             std::optional<std::filesystem::path> profile,
             std::unique_ptr<ProfileLock> lock = nullptr);
    ~Services() override;

    void PollInput() override;

    KeyValueStore& store() { return *store_; }
    LocalAdvertising& advertising() { return advertising_; }
    LocalGameServices& gameServices() { return gameServices_; }
    LocalReview& review() { return review_; }
    OverlayHost& overlays() { return overlays_; }
    ServiceLoop& loop() { return loop_; }
    const ServiceSettings& settings() const { return settings_; }
    /// The profile folder, or none when everything is kept in memory.
    const std::optional<std::filesystem::path>& profile() const { return profile_; }
    /// A profile folder this run reads but must not write: another run holds it.
    bool readOnly() const { return profile_ && !lock_; }
    /// The run meant to keep a profile but could not open its folder: it plays in memory.
    void MarkProfileUnavailable() { profileUnavailable_ = true; }
    bool profileUnavailable() const { return profileUnavailable_; }
    /// The profile folder when this run may write there (its replays go there), else none.
    std::optional<std::filesystem::path> writableProfile() const {
        return readOnly() ? std::nullopt : profile_;
    }

private:
    ServiceSettings settings_;
    std::optional<std::filesystem::path> profile_;
    std::unique_ptr<ProfileLock> lock_;
    bool profileUnavailable_ = false;
    std::unique_ptr<KeyValueStore> store_;
    ServiceLoop loop_;
    OverlayHost overlays_;
    LocalAdvertising advertising_;
    LocalGameServices gameServices_;
    LocalReview review_;
};

}  // namespace sf
