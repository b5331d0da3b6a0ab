#include "platform/services/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/services/FolderPersistence.h"

namespace sf::durable {
namespace {

std::string Describe(const std::filesystem::path& file, std::string_view what, int err) {
    return file.string() + ": " + std::string(what) + ": " + std::strerror(err);
}

/// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    /// Closes now and reports whether the close succeeded (a late write error shows here).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

}  // namespace

ReadResult Read(const std::filesystem::path& file, size_t maxBytes) {
    ReadResult result;
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            result.status = ReadResult::Status::Missing;
            return result;
        }
        result.error = Describe(file, "cannot open", errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = file.string() + ": not a regular file";
        return result;
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        result.status = ReadResult::Status::TooLarge;
        result.error = file.string() + ": " + std::to_string(info.st_size) +
                       " bytes, more than the " + std::to_string(maxBytes) + " allowed";
        return result;
    }
    // Read to the end rather than trusting the size: the file may change while it is read.
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.error = Describe(file, "cannot read", errno);
            return result;
        }
        if (n == 0)
            break;
        result.bytes.append(buffer, static_cast<size_t>(n));
        if (result.bytes.size() > maxBytes) {
            result.status = ReadResult::Status::TooLarge;
            result.error =
                file.string() + ": more than the " + std::to_string(maxBytes) + " bytes allowed";
            result.bytes.clear();
            return result;
        }
    }
    result.status = ReadResult::Status::Ok;
    return result;
}

bool WriteAndSync(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    Descriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                         S_IRUSR | S_IWUSR));
    if (fd.get() < 0) {
        error = Describe(file, "cannot create", errno);
        return false;
    }
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd.get(), data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = Describe(file, "cannot write", errno);
            fd.Close();
            ::unlink(file.c_str());
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd.get()) != 0) {
        error = Describe(file, "cannot flush to disk", errno);
        fd.Close();
        ::unlink(file.c_str());
        return false;
    }
    if (!fd.Close()) {
        error = Describe(file, "cannot close", errno);
        ::unlink(file.c_str());
        return false;
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = Describe(folder, "cannot open folder", errno);
        return false;
    }
    if (::fsync(fd.get()) != 0 && errno != EINVAL) {
        error = Describe(folder, "cannot flush folder", errno);
        return false;
    }
    PersistFolder(folder);
    return true;
}

bool Replace(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    if (!WriteAndSync(temporary, bytes, error))
        return false;
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        error = Describe(file, "cannot replace", errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(file.parent_path(), error);
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string& error) {
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = file;
        aside += ".bad-" + std::to_string(n);
        // A hard link never replaces an existing file, so no earlier bad file is lost.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            if (::unlink(file.c_str()) != 0) {
                error = Describe(file, "cannot move aside", errno);
                return std::nullopt;
            }
            std::string ignored;
            SyncFolder(file.parent_path(), ignored);
            return aside;
        }
        if (errno == EEXIST)
            continue;
        // No hard links on this file system: rename after checking the name is free.
        if (errno == EPERM || errno == EXDEV || errno == ENOTSUP) {
            struct stat info {};
            if (::lstat(aside.c_str(), &info) == 0)
                continue;
            if (::rename(file.c_str(), aside.c_str()) == 0)
                return aside;
        }
        error = Describe(file, "cannot move aside", errno);
        return std::nullopt;
    }
    error = file.string() + ": cannot move aside: too many bad files beside it";
    return std::nullopt;
}

bool EnsureFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder && !EnsureFolder(parent, error))
        return false;
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        error = Describe(folder, "cannot create folder", errno);
        return false;
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        error = folder.string() + ": not a folder";
        return false;
    }
    return true;
}

}  // namespace sf::durable
