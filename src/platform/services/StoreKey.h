#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sf {

/// The secret key of the encrypted store (32 bytes). Wiped from memory when destroyed; never
/// logged.
class StoreKey {
public:
    static constexpr size_t kSize = 32;
    /// The name of the key file beside the records.
    static constexpr const char* kFileName = "store.key";
    /// The setting that gives the key directly (64 hexadecimal digits).
    static constexpr const char* kEnvironmentVariable = "STILLFIRE_STORE_KEY";

    StoreKey();
    ~StoreKey();
    StoreKey(const StoreKey& other);
    StoreKey& operator=(const StoreKey& other);

    /// A new random key.
    static StoreKey Generate();
    /// The key written as 64 hexadecimal digits, or none.
    static std::optional<StoreKey> FromHex(std::string_view hex);
    /// The key of a store folder: STILLFIRE_STORE_KEY when set, else the key file in the
    /// folder, created owner-only with a new random key on first use (and made owner-only
    /// when it is open to others). A key file that holds no key is moved aside and replaced
    /// (records sealed with the old key then fail authentication and are kept aside in turn).
    /// None, with `error`, when no key can be had: the file cannot be read, or is not a
    /// regular file. `readOnly` changes nothing on disk: without a usable key file the key is
    /// a new one kept in memory, which opens no record there.
    static std::optional<StoreKey> ForFolder(const std::filesystem::path& folder,
                                             std::string& error, bool readOnly = false);
    /// As ForFolder, ignoring the environment.
    static std::optional<StoreKey> FromKeyFile(const std::filesystem::path& folder,
                                               std::string& error, bool readOnly = false);

    const unsigned char* data() const { return bytes_.data(); }
    std::string ToHex() const;

private:
    std::array<unsigned char, kSize> bytes_{};
};

}  // namespace sf
