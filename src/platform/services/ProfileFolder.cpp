/*
 * Chooses the profile folder from environment variables, the first usable one winning, and only
 * builds the path.
 */
#include "platform/services/ProfileFolder.h"

#include <cstdlib>

namespace sf {
namespace {
// A variable set to nothing counts as unset.
const char* NonEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}
}  // namespace

std::optional<std::filesystem::path> ProfileFolder::FromEnvironment() {
    // Taken as it is, with no subfolder added.
    if (const char* folder = NonEmpty(kEnvironmentVariable))
        return std::filesystem::path(folder);
    return UserDataFolder();
}

std::optional<std::filesystem::path> ProfileFolder::UserDataFolder() {
    // A relative path is passed over and HOME is tried instead.
    if (const char* xdg = NonEmpty("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "stillfire";
    if (const char* home = NonEmpty("HOME"))
        return std::filesystem::path(home) / ".local" / "share" / "stillfire";
    return std::nullopt;
}

}  // namespace sf
