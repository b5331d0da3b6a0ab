#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace sf {

/// Why a review request failed.
enum class ReviewErrorCode {
    NoError = 0,
    ServiceUnavailable,  ///< the review service cannot be reached
};

/// "NoError", "ServiceUnavailable".
std::string_view ReviewErrorCodeName(ReviewErrorCode code);

/// What a successful request hands to the launch.
struct ReviewInfo {
    uint64_t token = 0;
};

/// The platform's in-app review: request a flow, then launch it. Callbacks arrive on the main
/// thread.
class ReviewService {
public:
    using Requested = std::function<void(ReviewErrorCode error, ReviewInfo info)>;

    virtual ~ReviewService() = default;

    virtual void RequestReviewFlow(Requested done) = 0;
    /// Shows the review dialog of a requested flow; `done` (may be empty) is called once the
    /// dialog has gone, whatever the player did. A flow launches once.
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) = 0;
};

}  // namespace sf
