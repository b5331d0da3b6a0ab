#pragma once
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/ServiceSettings.h"

namespace sf {

class OverlayHost;
class ServiceLoop;

/// The advertising service of this machine. Each placement of the settings fills a moment
/// (`readyDelay`) after initialisation and again after each show, with the chance of the
/// fill rate; a shown advertisement is an AdOverlay. Every report reaches the listeners on the
/// main thread in a later frame. With `alwaysFails` placements still fill, but every show
/// fails.
class LocalAdvertising final : public AdvertisingService {
public:
    LocalAdvertising(ServiceLoop& loop, OverlayHost& overlays, AdvertisingSettings settings,
                     uint64_t seed);

    void Initialize(const std::string& gameId, bool testMode) override;
    void AddListener(AdvertisingListener* listener) override;
    void RemoveListener(AdvertisingListener* listener) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;

    bool initialized() const { return initialized_; }
    /// An advertisement is on screen.
    bool showing() const { return showing_; }
    const AdvertisingSettings& settings() const { return settings_; }

private:
    struct Placement {
        AdPlacementSettings settings;
        bool ready = false;
        bool noFillReported = false;
    };

    Placement* Find(const std::string& id);
    const Placement* Find(const std::string& id) const;
    void ScheduleFill(const std::string& id, float delay);
    void Fill(const std::string& id);
    /// Posts a report to every listener still registered when it is delivered.
    template <class F>
    void Report(F&& report);
    void Fail(const std::string& placementId, const std::string& message);

    ServiceLoop& loop_;
    OverlayHost& overlays_;
    AdvertisingSettings settings_;
    Random random_;
    std::vector<Placement> placements_;
    std::vector<AdvertisingListener*> listeners_;
    bool initialized_ = false;
    bool testMode_ = false;
    bool showing_ = false;
};

}  // namespace sf
