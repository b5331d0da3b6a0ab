/*
 * Simulates an advertising service with overlays and timed fills. Initialize schedules a fill for
 * each configured placement, Fill makes it ready, Show uses it up and opens the overlay, and the
 * end of the overlay schedules the next fill. Listeners are told through Report, which posts to
 * the service loop, so they are not called from inside the method that caused the report. One
 * flag, showing_, covers all placements, so only one advertisement runs at a time.
 */
#include "platform/services/LocalAdvertising.h"

#include <algorithm>
#include <memory>

#include "platform/core/Log.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/OverlayHost.h"
#include "platform/services/ServiceLoop.h"

namespace sf {
namespace {
/// Seconds between fill attempts after a placement went unfilled.
constexpr float kRefillSeconds = 30.0f;
}  // namespace

LocalAdvertising::LocalAdvertising(ServiceLoop& loop, OverlayHost& overlays,
                                   AdvertisingSettings settings, uint64_t seed)
    : loop_(loop), overlays_(overlays), settings_(std::move(settings)), random_(seed) {}

// Goes over a copy because a listener may add or remove listeners while it is called. The second
// lookup skips one removed in the meantime, which may already be destroyed; one added during the
// round first hears the next report.
template <class F>
void LocalAdvertising::Report(F&& report) {
    loop_.Post([this, report = std::forward<F>(report)] {
        const std::vector<AdvertisingListener*> listeners = listeners_;
        for (AdvertisingListener* l : listeners)
            if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
                report(*l);
    });
}

void LocalAdvertising::Initialize(const std::string& gameId, bool testMode) {
    if (initialized_) {
        Log::Warning("[Ads] initialised again; the first initialisation stays");
        return;
    }
    // The service stays uninitialised here, so a later call with a game id can still succeed.
    if (gameId.empty()) {
        Report([](AdvertisingListener& l) { l.OnAdsError("initialisation failed: no game id"); });
        return;
    }
    initialized_ = true;
    testMode_ = testMode;
    placements_.clear();
    for (const AdPlacementSettings& p : settings_.placements) {
        placements_.push_back({p});
        ScheduleFill(p.id, settings_.readyDelay);
    }
}

void LocalAdvertising::AddListener(AdvertisingListener* listener) {
    // A listener added twice would hear each report twice.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void LocalAdvertising::RemoveListener(AdvertisingListener* listener) {
    std::erase(listeners_, listener);
}

LocalAdvertising::Placement* LocalAdvertising::Find(const std::string& id) {
    for (Placement& p : placements_)
        if (p.settings.id == id)
            return &p;
    return nullptr;
}

const LocalAdvertising::Placement* LocalAdvertising::Find(const std::string& id) const {
    // The cast only lets both versions share one search, which changes nothing.
    return const_cast<LocalAdvertising*>(this)->Find(id);
}

bool LocalAdvertising::IsReady(const std::string& placementId) const {
    const Placement* p = Find(placementId);
    return p && p->ready && !showing_;
}

void LocalAdvertising::ScheduleFill(const std::string& id, float delay) {
    // The task keeps the id and not a pointer, and Fill looks the placement up again when it runs.
    loop_.Post([this, id] { Fill(id); }, delay);
}

void LocalAdvertising::Fill(const std::string& id) {
    Placement* p = Find(id);
    if (!p || p->ready)
        return;
    // With a fill rate of 0.25, a random value of 0.2 fills the placement and 0.3 does not. A rate
    // of zero is tested separately, since a random value of exactly 0 would otherwise pass as a
    // fill.
    if (settings_.fillRate <= 0.0f || random_.Value() > settings_.fillRate) {
        // Reported once, then tried again quietly.
        if (!p->noFillReported) {
            p->noFillReported = true;
            const std::string message = "no advertisement to fill placement " + id;
            Report([message](AdvertisingListener& l) { l.OnAdsError(message); });
        }
        ScheduleFill(id, kRefillSeconds);
        return;
    }
    p->ready = true;
    // Filled now, reported in the next frame like every other report.
    Report([id](AdvertisingListener& l) { l.OnAdsReady(id); });
}

void LocalAdvertising::Fail(const std::string& placementId, const std::string& message) {
    // Both calls go out in one report, so a listener gets the error text before the Failed result.
    Report([placementId, message](AdvertisingListener& l) {
        l.OnAdsError(message);
        l.OnAdsFinish(placementId, ShowResult::Failed);
    });
}

void LocalAdvertising::Show(const std::string& placementId) {
    Placement* p = Find(placementId);
    // Tested before the lookup result: until initialisation there are no placements, and the
    // message would wrongly blame the id.
    if (!initialized_)
        return Fail(placementId, "show " + placementId + ": not initialised");
    if (!p)
        return Fail(placementId, "show " + placementId + ": no such placement");
    if (showing_ || !p->ready)
        return Fail(placementId, "show " + placementId + ": not ready");
    // The fill is used up even when the advertisement then fails to play, so both paths below
    // schedule a new one.
    p->ready = false;
    if (settings_.alwaysFails) {
        Fail(placementId, "show " + placementId + ": the advertisement failed to play");
        ScheduleFill(placementId, settings_.readyDelay);
        return;
    }
    // Set before the overlay opens, so IsReady is false for every placement and another Show fails
    // until the overlay's callback clears it.
    showing_ = true;
    Report([placementId](AdvertisingListener& l) { l.OnAdsStart(placementId); });
    overlays_.Open(std::make_unique<AdOverlay>(
        placementId, p->settings.length, settings_.closeAfter, testMode_,
        [this, placementId](AdOverlay::Outcome outcome) {
            // Cleared before the finish report is posted, so a listener can show another filled
            // placement from OnAdsFinish. This placement has to wait for its refill after
            // readyDelay.
            showing_ = false;
            const ShowResult result = outcome == AdOverlay::Outcome::Finished ? ShowResult::Finished
                                                                              : ShowResult::Skipped;
            Report([placementId, result](AdvertisingListener& l) {
                l.OnAdsFinish(placementId, result);
            });
            ScheduleFill(placementId, settings_.readyDelay);
        }));
}

}  // namespace sf
