/*
 * Runs a review in two steps: a request issues a token, and a launch spends it to open the rating
 * dialog. Both callbacks go through the loop, so neither runs inside the call that was given it. A
 * rating, loaded or newly given, stops later dialogs, but requests still succeed.
 */
#include "platform/services/LocalReview.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/services/OverlayHost.h"
#include "platform/services/PlayerFile.h"
#include "platform/services/ReviewOverlay.h"
#include "platform/services/ServiceLoop.h"

namespace sf {
namespace {
constexpr const char* kTag = "Review";
}

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::ServiceUnavailable:
            return "ServiceUnavailable";
    }
    return "Unknown";
}

LocalReview::LocalReview(ServiceLoop& loop, OverlayHost& overlays, ReviewSettings settings,
                         std::optional<std::filesystem::path> folder)
    : loop_(loop), overlays_(overlays), settings_(settings) {
    if (!folder)
        return;
    file_ = *folder / kFileName;
    if (const auto document = player_file::Read(*file_, kTag)) {
        const auto rating = document->find("rating");
        // The type is tested before the range, so "4" and 4.5 are refused as well as 0 and 6.
        // `rating_` then stays 0, and the player can be asked.
        if (rating != document->end() && rating->is_number_integer() && *rating >= 1 &&
            *rating <= 5)
            rating_ = rating->get<int>();
        else
            player_file::Reject(*file_, kTag, "expected {\"rating\": 1 to 5}");
    }
}

void LocalReview::RequestReviewFlow(Requested done) {
    ++requests_;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    ReviewInfo info;
    // A failed request issues no token, so it leaves nothing to launch.
    if (settings_.alwaysFails) {
        error = ReviewErrorCode::ServiceUnavailable;
    } else {
        info.token = nextToken_++;
        issued_.insert(info.token);
    }
    if (done)
        loop_.Post([done = std::move(done), error, info] { done(error, info); });
}

void LocalReview::LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) {
    // Shared by the early return and the dialog, so `done` is posted whether or not a dialog was
    // shown.
    auto finish = [this, done = std::move(done)] {
        if (done)
            loop_.Post(done);
    };
    // A flow launches once, and a player who has rated is not asked again.
    if (issued_.erase(info.token) == 0 || rating_ > 0)
        return finish();
    overlays_.Open(std::make_unique<ReviewOverlay>([this, finish](int rating) {
        // A result of 0 leaves the player unrated, so a new request and launch can ask again.
        if (rating > 0) {
            rating_ = rating;
            if (file_)
                player_file::Write(*file_, nlohmann::json{{"rating", rating}}, kTag);
        }
        finish();
    }));
}

}  // namespace sf
