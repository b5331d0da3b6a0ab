#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace sf {

/// One writer per profile. A run that writes a profile holds its lock from before it reads
/// the store until it ends; a second run on the same profile waits a bounded time for it and,
/// when the lock stays taken, plays without writing anything there (read-only), so neither run
/// loses what the other saved.
///
/// The lock is advisory: it binds the game's own runs, which all take it. The desktop build
/// locks the profile folder itself (FolderLock, flock); a platform without file locks (the
/// browser) implements it with a lock of its own named after the profile.
class ProfileLock {
public:
    enum class Result {
        Held,    ///< this run holds the lock
        Busy,    ///< another run held it all the time waited
        Failed,  ///< the lock could not be asked for (see `error`)
    };

    virtual ~ProfileLock() = default;

    /// Takes the lock, waiting up to `wait` while another run holds it. Taking a lock already
    /// held is Held at once.
    virtual Result Acquire(std::chrono::milliseconds wait, std::string& error) = 0;
    /// Lets go of the lock (also done on destruction).
    virtual void Release() = 0;
    virtual bool held() const = 0;

    /// The lock of the profile in `folder` on this platform. The folder must exist.
    static std::unique_ptr<ProfileLock> ForFolder(const std::filesystem::path& folder);
};

}  // namespace sf
