#pragma once
#include <string>

namespace sf {

/// How a shown advertisement ended.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

/// Receives the advertising service's reports, always on the main thread.
class AdvertisingListener {
public:
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsError(const std::string& message) = 0;
    virtual void OnAdsStart(const std::string& placementId) = 0;
    virtual void OnAdsFinish(const std::string& placementId, ShowResult result) = 0;

protected:
    ~AdvertisingListener() = default;
};

/// An advertising service: video advertisements by placement.
class AdvertisingService {
public:
    virtual ~AdvertisingService() = default;

    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    /// Listeners are not owned; one must be removed before it is destroyed.
    virtual void AddListener(AdvertisingListener* listener) = 0;
    virtual void RemoveListener(AdvertisingListener* listener) = 0;
    /// Whether an advertisement of the placement can be shown now.
    virtual bool IsReady(const std::string& placementId) const = 0;
    /// Shows one; the outcome arrives through the listeners.
    virtual void Show(const std::string& placementId) = 0;
};

}  // namespace sf
