#pragma once
#include "platform/services/ProfileLock.h"

namespace sf {

/// The browser's profile lock: the page's Web Lock on the profile (web/page/storage.js), which
/// the page has asked for, and waited for a bounded time, before the game starts. Held when
/// the page holds it; Busy when another tab of the game does, and then this tab saves nothing.
/// The browser lets go of it when the tab closes, however it closes.
class PageLock final : public ProfileLock {
public:
    Result Acquire(std::chrono::milliseconds wait, std::string& error) override;
    void Release() override { held_ = false; }
    bool held() const override { return held_; }

private:
    bool held_ = false;
};

}  // namespace sf
