#pragma once
#include <filesystem>
#include <optional>
#include <set>

#include "platform/services/ReviewService.h"
#include "platform/services/ServiceSettings.h"

namespace sf {

class OverlayHost;
class ServiceLoop;

/// The review service of this machine: the dialog is a ReviewOverlay, and the rating given is
/// kept in "review.json" of the profile folder (only in memory without one). Once the player
/// has rated, later launches show nothing, as a store's review quota would. With
/// `alwaysFails` every request fails with ServiceUnavailable.
class LocalReview final : public ReviewService {
public:
    static constexpr const char* kFileName = "review.json";

    LocalReview(ServiceLoop& loop, OverlayHost& overlays, ReviewSettings settings,
                std::optional<std::filesystem::path> folder);

    void RequestReviewFlow(Requested done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) override;

    /// The rating given, 1 to 5, or 0.
    int rating() const { return rating_; }
    /// Review flows requested so far.
    int requestCount() const { return requests_; }

private:
    ServiceLoop& loop_;
    OverlayHost& overlays_;
    ReviewSettings settings_;
    std::optional<std::filesystem::path> file_;
    std::set<uint64_t> issued_;
    uint64_t nextToken_ = 1;
    int rating_ = 0;
    int requests_ = 0;
};

}  // namespace sf
