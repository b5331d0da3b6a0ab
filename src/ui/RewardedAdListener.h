#pragma once
#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"

/// Listens to the class-level end of rewarded advertisements (AdsManager::onFinished) and calls
/// back only for one advertisement id: every screen that offers a video hears every finished
/// one, and the id is what keeps one screen's reward from being paid by another's video. A
/// skipped or failed video raises other events, heard only by a listener that asks for them.
/// Stops listening when destroyed; a copy (a cloned component) does not listen.
class RewardedAdListener {
public:
    RewardedAdListener() = default;
    RewardedAdListener(const RewardedAdListener&) = default;
    RewardedAdListener& operator=(const RewardedAdListener&) = delete;
    ~RewardedAdListener() { Stop(); }

    /// Calls `onFinished` for every finished video requested with `adsID`, and `onMissed`
    /// (when given) for every one of them skipped or failed, until Stop.
    void Listen(std::string adsID, std::function<void()> onFinished,
                std::function<void()> onMissed = nullptr);
    void Stop();
    bool IsListening() const { return listening.listener != 0; }

private:
    struct Listening {
        sf::ListenerId listener = 0;
        sf::ListenerId skipped = 0;
        sf::ListenerId failed = 0;
    };
    sf::FreshOnCopy<Listening> listening;
};
