/*
 * Checks the sign-in state, does the work on the local leaderboard or achievements at once, and
 * posts only the answer to the loop after `responseDelay`. Signing in is the exception: its state
 * changes inside the posted task, so a caller must wait for the callback before reporting scores
 * or opening a screen. The screens copy the current standings into rows, so an open list does not
 * follow later reports.
 */
#include "platform/services/LocalGameServices.h"

#include <sodium.h>

#include <cmath>
#include <memory>

#include "platform/core/Log.h"
#include "platform/services/ListOverlay.h"
#include "platform/services/OverlayHost.h"
#include "platform/services/ServiceLoop.h"
#include "platform/services/Sodium.h"

namespace sf {

LocalGameServices::LocalGameServices(ServiceLoop& loop, OverlayHost& overlays,
                                     GameServicesSettings settings,
                                     std::optional<std::filesystem::path> folder)
    : loop_(loop),
      overlays_(overlays),
      settings_(std::move(settings)),
      leaderboard_(folder),
      achievements_(folder) {}

void LocalGameServices::Debug(const std::string& text) const {
    if (debugLog_)
        Log::Debug("[GameServices] " + text);
}

// The outcome is settled before this call; only its delivery waits. An empty callback posts
// nothing.
void LocalGameServices::Answer(Result done, bool success) {
    if (done)
        loop_.Post([done = std::move(done), success] { done(success); }, settings_.responseDelay);
}

void LocalGameServices::Configure(const GameServicesConfig& config) {
    config_ = config;
    Debug("configured");
}

void LocalGameServices::Activate() {
    activated_ = true;
    Debug("activated");
}

void LocalGameServices::Authenticate(Result done) {
    // Tested before `alwaysFails`, so a missing Activate is logged in that mode too.
    if (!activated_) {
        Log::Warning("[GameServices] sign-in before activation");
        return Answer(std::move(done), false);
    }
    if (settings_.alwaysFails)
        return Answer(std::move(done), false);
    loop_.Post(
        [this, done = std::move(done)] {
            // Signing in again while signed in keeps the auth code; SignOut first makes the next
            // sign-in draw a new one.
            const bool fresh = !authenticated_;
            authenticated_ = true;
            if (fresh && config_.requestServerAuthCode) {
                // libsodium has to be initialised before its random bytes are used.
                EnsureSodium();
                unsigned char code[16];
                randombytes_buf(code, sizeof code);
                // Two hex digits per byte and the terminating null: 16 bytes need 33 characters,
                // and the finished code has 38 with its prefix.
                char hex[sizeof code * 2 + 1];
                sodium_bin2hex(hex, sizeof hex, code, sizeof code);
                authCode_ = "local-" + std::string(hex);
            }
            Debug("signed in as " + settings_.playerName);
            // Runs last, so the callback already sees the signed-in state and the auth code.
            if (done)
                done(true);
        },
        settings_.responseDelay);
}

// Activation survives, so Authenticate works again without another Activate.
void LocalGameServices::SignOut() {
    authenticated_ = false;
    authCode_.clear();
    Debug("signed out");
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId, Result done) {
    if (!authenticated_ || settings_.alwaysFails)
        return Answer(std::move(done), false);
    Debug("score " + std::to_string(score) + " to " + leaderboardId);
    // A score below the player's best still answers success, since the leaderboard counts it as
    // handled.
    Answer(std::move(done), leaderboard_.Report(leaderboardId, settings_.playerName, score));
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double progress,
                                       Result done) {
    // NaN and infinity are refused here and never reach the achievements.
    if (!authenticated_ || settings_.alwaysFails || !std::isfinite(progress))
        return Answer(std::move(done), false);
    Debug("progress " + std::to_string(progress) + " of " + achievementId);
    Answer(std::move(done), achievements_.Report(achievementId, progress));
}

std::string LocalGameServices::Title(const std::string& id) const {
    const auto it = settings_.titles.find(id);
    return it != settings_.titles.end() ? it->second : id;
}

void LocalGameServices::ShowLeaderboard(const std::string& leaderboardId) {
    if (!authenticated_)
        return;
    std::vector<ListOverlay::Row> rows;
    int rank = 0;
    // The rank is the position in the sorted list, so two equal scores show as 1 and 2. The last
    // value marks the local player's row.
    for (const LocalLeaderboard::Entry& e : leaderboard_.Ranking(leaderboardId))
        rows.push_back({std::to_string(++rank) + ".  " + e.player, std::to_string(e.score),
                        e.player == settings_.playerName});
    overlays_.Open(
        std::make_unique<ListOverlay>(Title(leaderboardId), std::move(rows), "No scores yet"));
}

void LocalGameServices::ShowAchievements() {
    if (!authenticated_)
        return;
    std::vector<ListOverlay::Row> rows;
    // The cast drops the fraction: 99.9 shows as "99 %", so "100 %" never appears beside a locked
    // achievement.
    for (const auto& [id, progress] : achievements_.all())
        rows.push_back(
            {Title(id),
             progress >= 100.0 ? "Unlocked" : std::to_string(static_cast<int>(progress)) + " %",
             progress >= 100.0});
    overlays_.Open(
        std::make_unique<ListOverlay>("Achievements", std::move(rows), "No achievements yet"));
}

}  // namespace sf
