#include "platform/services/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include "platform/services/PageLock.h"
#endif

namespace sf {
namespace {
/// How often a waiting run asks again.
constexpr std::chrono::milliseconds kRetry{25};
}  // namespace

std::unique_ptr<ProfileLock> ProfileLock::ForFolder(
    [[maybe_unused]] const std::filesystem::path& folder) {
#if defined(__EMSCRIPTEN__)
    // The page's file system has no locks between tabs: the page's Web Lock stands in.
    return std::make_unique<PageLock>();
#else
    return std::make_unique<FolderLock>(folder);
#endif
}

FolderLock::FolderLock(std::filesystem::path folder) : folder_(std::move(folder)) {}

FolderLock::~FolderLock() {
    Release();
}

ProfileLock::Result FolderLock::Acquire(std::chrono::milliseconds wait, std::string& error) {
    if (fd_ >= 0)
        return Result::Held;
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = folder_.string() + ": cannot lock: " + std::strerror(errno);
        return Result::Failed;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return Result::Held;
        }
        const int err = errno;
        if (err == EINTR)
            continue;
        if (err != EWOULDBLOCK) {
            ::close(fd);
            error = folder_.string() + ": cannot lock: " + std::strerror(err);
            return Result::Failed;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return Result::Busy;
        }
        std::this_thread::sleep_for(kRetry);
    }
}

void FolderLock::Release() {
    if (fd_ < 0)
        return;
    ::close(fd_);  // closing the only descriptor of the open file drops its lock
    fd_ = -1;
}

}  // namespace sf
