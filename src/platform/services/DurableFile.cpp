/*
 * Reads whole files into memory and replaces files by way of temporaries, using POSIX calls
 * directly so that links, permissions and flushing stay under control. A replacement goes through
 * WriteTemporary, a rename over the target and then SyncFolder; that order matters, because the
 * data must be on disk before the name points to it. Temporaries share one name pattern, which
 * IsTemporaryName recognises and RemoveStaleTemporaries relies on for its clean-up. Failures come
 * back as text built from errno, and the only state kept between calls is a random generator for
 * each thread.
 */
#include "platform/services/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/services/FolderPersistence.h"

namespace sf::durable {
namespace {

// Takes the error number as an argument, so it is captured before the string building here can
// change errno.
std::string Describe(const std::filesystem::path& file, std::string_view what, int err) {
    return file.string() + ": " + std::string(what) + ": " + std::strerror(err);
}

/// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    // Takes ownership of the descriptor. A negative value from a failed open is accepted, and the
    // destructor then does nothing.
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
        // The member is cleared before closing, so the destructor can't close the same number
        // again after another open has reused it.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

/// What kind of entry a non-regular file is, for messages.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    // Only a mode from lstat can match this, since fstat and stat describe the target of a link.
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "not a regular file";
}

std::string NotRegular(const std::filesystem::path& file, mode_t mode) {
    return file.string() + ": not a regular file (" + KindOf(mode) + ")";
}

/// Writes all of `bytes`, retrying short writes.
bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // With 10 bytes left and 4 written, the next round starts 4 bytes further on with 6 left.
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Shared by the functions that make temporary names and the one that recognises them; a change to
// either constant also stops older leftovers from being recognised.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporaryRandom = 6;  ///< the XXXXXX of mkostemp

}  // namespace

// The returned view points into `error`, so it is valid only while this result lives and is
// unchanged. For the file "a/b", the error "a/b: gone" gives "gone"; text without that prefix is
// returned whole.
std::string_view ReadResult::reason(const std::filesystem::path& file) const {
    const std::string prefix = file.string() + ": ";
    std::string_view text = error;
    if (text.substr(0, prefix.size()) == prefix)
        text.remove_prefix(prefix.size());
    return text;
}

ReadResult Read(const std::filesystem::path& file, size_t maxBytes, bool ownerOnly) {
    // The status starts as Failed, so the early returns below that set only `error` already report
    // a failure.
    ReadResult result;
    // Never blocks: a FIFO opens at once without a writer, and is refused below.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) {
        const int err = errno;
        // A missing file is a status of its own and leaves `error` empty; LinkTemporary depends on
        // that to word its own message.
        if (err == ENOENT) {
            result.status = ReadResult::Status::Missing;
            return result;
        }
        // O_NOFOLLOW makes open fail with ELOOP on a symbolic link, but a loop of links among the
        // parent folders gives the same code. The lstat tells the two apart.
        struct stat link {};
        if (err == ELOOP && ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            result.error = NotRegular(file, link.st_mode);
        else
            result.error = Describe(file, "cannot open", err);
        return result;
    }
    // Checking the open descriptor rather than the path means that the file examined is the very
    // one read below, even if the name is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        result.error = Describe(file, "cannot read", errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = NotRegular(file, info.st_mode);
        return result;
    }
    // Only the file's owner may change its mode, hence the user check. The result is ignored: a
    // file whose mode can't be changed is still read.
    if (ownerOnly && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && info.st_uid == ::geteuid())
        ::fchmod(fd.get(), S_IRUSR | S_IWUSR);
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
        // Checked after each block, so a file that grows past the limit while being read
        // overshoots it by at most one buffer. A file of exactly `maxBytes` is accepted.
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

std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& file,
                                                    std::string_view bytes, std::string& error) {
    // mkostemp overwrites the X's in this string with the characters it chose, so `name` holds the
    // real path only after that call.
    std::string name = file.string();
    name.append(kTemporaryMark).append(kTemporaryRandom, 'X');
    // A new name every time, created exclusively: nothing already there (a link to a file
    // elsewhere, another process's temporary) is ever opened or truncated.
    Descriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        error = Describe(file, "cannot create a temporary", errno);
        return std::nullopt;
    }
    const std::filesystem::path temporary = name;
    // The message is built first because closing and unlinking may change errno. It names the
    // temporary, not the final file.
    const auto fail = [&](std::string_view what) {
        error = Describe(temporary, what, errno);
        fd.Close();
        ::unlink(name.c_str());
        return std::nullopt;
    };
    if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0)
        return fail("cannot make owner-only");
    if (!WriteAll(fd.get(), bytes))
        return fail("cannot write");
    // Flushed before the caller can rename it; otherwise a crash could leave the new name on a
    // file whose data never reached the disk.
    if (::fsync(fd.get()) != 0)
        return fail("cannot flush to disk");
    if (!fd.Close()) {
        error = Describe(temporary, "cannot close", errno);
        ::unlink(name.c_str());
        return std::nullopt;
    }
    return temporary;
}

std::optional<std::filesystem::path> LinkTemporary(const std::filesystem::path& source,
                                                   const std::filesystem::path& beside,
                                                   std::string& error) {
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The shift binds tighter than the exclusive or, so the process id lands in the upper half of
    // the seed and the random device's 32 bits in the lower. Being thread_local, the generator
    // needs no lock.
    thread_local std::mt19937_64 random(std::random_device{}() ^ static_cast<uint64_t>(::getpid())
                                                                     << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = beside.string();
        name.append(kTemporaryMark);
        for (size_t i = 0; i < kTemporaryRandom; ++i)
            name += kChars[random() % (sizeof kChars - 1)];
        // A link never replaces what is there, so a name taken is simply passed by.
        if (::link(source.c_str(), name.c_str()) == 0)
            return std::filesystem::path(name);
        if (errno == EEXIST)
            continue;
        // These codes mean that this source can't be hard-linked here, including a source that has
        // reached its link limit (EMLINK). They lead to the copy below; any other code is a real
        // failure.
        if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EMLINK) {
            error = Describe(source, "cannot link", errno);
            return std::nullopt;
        }
        // No hard links here: a copy does as well.
        const ReadResult read = Read(source, size_t{64} << 20);
        // The copy is limited to 64 MiB, and a larger source fails with Read's message. An empty
        // error here means that the source is missing.
        if (!read.ok()) {
            error = read.error.empty() ? source.string() + ": gone" : read.error;
            return std::nullopt;
        }
        return WriteTemporary(beside, read.bytes, error);
    }
    error = beside.string() + ": cannot find a free temporary name";
    return std::nullopt;
}

bool IsTemporaryName(std::string_view name) {
    const size_t tail = kTemporaryMark.size() + kTemporaryRandom;
    // The mark takes 5 characters and the random part 6, so a name needs at least 12:
    // "a.tmp-Ab12Cd" matches, while ".tmp-Ab12Cd", with nothing before the mark, doesn't.
    if (name.size() <= tail ||
        name.substr(name.size() - tail, kTemporaryMark.size()) != kTemporaryMark)
        return false;
    for (const char c : name.substr(name.size() - kTemporaryRandom))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::filesystem::path& path = entry.path();
        struct stat info {};
        // lstat keeps a link or folder that merely has such a name from being removed. Where the
        // temporary is a hard link, unlinking drops this one name and the source keeps its data.
        if (IsTemporaryName(path.filename().string()) && ::lstat(path.c_str(), &info) == 0 &&
            S_ISREG(info.st_mode) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = Describe(folder, "cannot open folder", errno);
        return false;
    }
    // EINVAL means that the file system can't flush a folder this way, which is not treated as a
    // failure.
    if (::fsync(fd.get()) != 0 && errno != EINVAL) {
        error = Describe(folder, "cannot flush folder", errno);
        return false;
    }
    PersistFolder(folder);
    return true;
}

bool Replace(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    struct stat info {};
    // A missing file makes lstat fail and passes this check, so Replace also creates new files.
    if (::lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = NotRegular(file, info.st_mode) + "; not replaced";
        return false;
    }
    const std::optional<std::filesystem::path> temporary = WriteTemporary(file, bytes, error);
    if (!temporary)
        return false;
    // The temporary lies in the same folder, so the rename stays within one file system and swaps
    // the name in a single step.
    if (::rename(temporary->c_str(), file.c_str()) != 0) {
        error = Describe(file, "cannot replace", errno);
        ::unlink(temporary->c_str());
        return false;
    }
    // If this fails, the result is false although the new content already stands under the file's
    // name.
    return SyncFolder(file.parent_path(), error);
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string& error) {
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = file;
        aside += ".bad-" + std::to_string(n);
        // A hard link never replaces an existing file, so no earlier bad file is lost.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            // Until this succeeds the file has both names; if it fails, both remain and the move
            // is reported as failed.
            if (::unlink(file.c_str()) != 0) {
                error = Describe(file, "cannot move aside", errno);
                return std::nullopt;
            }
            // The move has already happened, so a failed flush doesn't turn it into an error.
            std::string ignored;
            SyncFolder(file.parent_path(), ignored);
            return aside;
        }
        // With ".bad-1" and ".bad-2" taken, the third round uses ".bad-3".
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

namespace {

bool MakeFolders(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    // Parents are made first, by recursion that ends at an existing folder, at an empty parent (a
    // relative path) or at the root, which is its own parent.
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder && !MakeFolders(parent, error))
        return false;
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        error = Describe(folder, "cannot create folder", errno);
        return false;
    }
    // EEXIST above may mean that another process has just made the folder, or that something else
    // has the name; this check separates the two.
    if (!std::filesystem::is_directory(folder, ec)) {
        error = folder.string() + ": not a folder";
        return false;
    }
    return true;
}

}  // namespace

bool EnsureFolder(const std::filesystem::path& folder, std::string& error) {
    if (!MakeFolders(folder, error))
        return false;
    // The mask keeps the owner's bits alone, so 0755 becomes 0700. A failed chmod is ignored, as
    // the folder exists by then.
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0 &&
        (info.st_mode & S_ISVTX) == 0 && info.st_uid == ::geteuid())
        ::chmod(folder.c_str(), info.st_mode & S_IRWXU);
    return true;
}

}  // namespace sf::durable
