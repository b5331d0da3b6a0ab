#pragma once
#include <filesystem>

#include "platform/services/ProfileLock.h"

namespace sf {

/// The desktop profile lock: an exclusive flock on the profile folder's own descriptor. The
/// kernel drops it when the process ends, however it ends, so a crashed run never leaves the
/// profile locked, and no lock file is left behind.
class FolderLock final : public ProfileLock {
public:
    explicit FolderLock(std::filesystem::path folder);
    ~FolderLock() override;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Result Acquire(std::chrono::milliseconds wait, std::string& error) override;
    void Release() override;
    bool held() const override { return fd_ >= 0; }

private:
    std::filesystem::path folder_;
    int fd_ = -1;
};

}  // namespace sf
