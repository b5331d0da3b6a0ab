/*
 * Makes, parses and stores the secret key of the encrypted store. ForFolder takes the key from the
 * environment when one is set there, and otherwise from the key file through FromKeyFile, which
 * creates the file when it is missing or malformed. A new file is written under a temporary name
 * and then linked into place, so that runs starting together agree on one key. Key bytes and the
 * text buffers holding them are wiped after use.
 */
#include "platform/services/StoreKey.h"

#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/services/DurableFile.h"
#include "platform/services/Sodium.h"

namespace sf {

StoreKey::StoreKey() = default;

StoreKey::~StoreKey() {
    // sodium_memzero is not optimised away, as a plain memset before the end of an object's life
    // may be.
    sodium_memzero(bytes_.data(), bytes_.size());
}

// Declaring the copy operations and the destructor suppresses the implicit moves, so moving a key
// copies it and the source wipes its own bytes when destroyed.
StoreKey::StoreKey(const StoreKey& other) : bytes_(other.bytes_) {}

StoreKey& StoreKey::operator=(const StoreKey& other) {
    bytes_ = other.bytes_;
    return *this;
}

StoreKey StoreKey::Generate() {
    EnsureSodium();
    StoreKey key;
    crypto_secretbox_keygen(key.bytes_.data());
    return key;
}

std::optional<StoreKey> StoreKey::FromHex(std::string_view hex) {
    EnsureSodium();
    // Trailing white space (a newline at the end of the key file) is not part of the key.
    while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r' || hex.back() == ' '))
        hex.remove_suffix(1);
    // Two digits per byte: the 64 digits asked for give 32 bytes. A file of 64 digits and a
    // newline has 65 characters and fits once trimmed.
    if (hex.size() != kSize * 2)
        return std::nullopt;
    StoreKey key;
    size_t length = 0;
    const char* end = nullptr;
    // Because `end` is passed, sodium_hex2bin can stop at a character that is not a digit and
    // still return 0, so the length and the end position must be checked too.
    if (sodium_hex2bin(key.bytes_.data(), key.bytes_.size(), hex.data(), hex.size(), nullptr,
                       &length, &end) != 0 ||
        length != kSize || end != hex.data() + hex.size())
        return std::nullopt;
    return key;
}

std::string StoreKey::ToHex() const {
    EnsureSodium();
    // sodium_bin2hex also writes a terminating zero, hence one character more than the digits,
    // removed again below.
    std::string hex(kSize * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes_.data(), bytes_.size());
    hex.pop_back();
    return hex;
}

std::optional<StoreKey> StoreKey::ForFolder(const std::filesystem::path& folder, std::string& error,
                                            bool readOnly) {
    // A malformed variable is an error and does not fall back to the key file. With a valid one
    // the folder is not touched.
    if (const char* text = std::getenv(kEnvironmentVariable); text && *text) {
        std::optional<StoreKey> key = FromHex(text);
        if (!key)
            error = std::string(kEnvironmentVariable) + ": expected 64 hexadecimal digits";
        return key;
    }
    return FromKeyFile(folder, error, readOnly);
}

std::optional<StoreKey> StoreKey::FromKeyFile(const std::filesystem::path& folder,
                                              std::string& error, bool readOnly) {
    if (!readOnly && !durable::EnsureFolder(folder, error))
        return std::nullopt;
    const std::filesystem::path file = folder / kFileName;
    durable::ReadResult read = durable::Read(file, 1024, /*ownerOnly=*/!readOnly);
    if (read.ok()) {
        std::optional<StoreKey> key = FromHex(read.bytes);
        // Wiped before any branch, so the file's text does not outlive the parse whichever way
        // this goes on.
        sodium_memzero(read.bytes.data(), read.bytes.size());
        if (key)
            return key;
        // The file belongs to the run that holds the profile, so a read-only run leaves it alone
        // and goes on with a key that is never written.
        if (readOnly) {
            Log::Error("[Store] " + file.string() + ": not a store key; left as it is");
            return Generate();
        }
        std::string moveError;
        const auto aside = durable::MoveAside(file, moveError);
        if (!aside) {
            error = file.string() + ": not a store key, and " + moveError;
            return std::nullopt;
        }
        Log::Error("[Store] " + file.string() + ": not a store key; kept as " + aside->string() +
                   ", a new key is made");
    } else if (read.status != durable::ReadResult::Status::Missing) {
        // A file that could not be read may still hold the right key, so it is neither moved nor
        // replaced.
        error = read.error;
        return std::nullopt;
    }
    if (readOnly)
        return Generate();

    StoreKey key = Generate();
    std::string text = key.ToHex() + "\n";
    const std::optional<std::filesystem::path> temporary =
        durable::WriteTemporary(file, text, error);
    // Wiped before the result is checked, so the failure path clears it as well.
    sodium_memzero(text.data(), text.size());
    if (!temporary)
        return std::nullopt;
    // A link never replaces a key another instance has just made; that key wins. Without hard
    // links (the browser's files), a rename once no key is there: there the profile has one
    // writer at a time anyway.
    bool made = ::link(temporary->c_str(), file.c_str()) == 0;
    if (!made && (errno == EMLINK || errno == EPERM || errno == ENOTSUP || errno == ENOSYS)) {
        std::error_code ec;
        // rename would overwrite an existing key, so a failed check counts as "already there" too.
        if (std::filesystem::exists(file, ec) || ec)
            errno = EEXIST;
        else
            made = ::rename(temporary->c_str(), file.c_str()) == 0;
    }
    if (!made) {
        // Saved first because unlink may change errno.
        const int err = errno;
        ::unlink(temporary->c_str());
        // The key made here is dropped and the file read again, so both runs use the key that is
        // on disk.
        if (err == EEXIST)
            return FromKeyFile(folder, error);
        error = file.string() + ": cannot create: " + std::strerror(err);
        return std::nullopt;
    }
    ::unlink(temporary->c_str());
    // The key file is in place by now, so a failed sync does not fail the call and its message is
    // cleared.
    durable::SyncFolder(folder, error);
    error.clear();
    return key;
}

}  // namespace sf
