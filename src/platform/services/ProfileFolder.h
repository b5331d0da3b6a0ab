#pragma once
#include <filesystem>
#include <optional>

namespace sf {

/// The folder of the player's own files (the store, its key, the local leaderboard), never
/// beside the content.
struct ProfileFolder {
    /// The setting that moves the folder of a windowed run.
    static constexpr const char* kEnvironmentVariable = "STILLFIRE_PROFILE";

    /// STILLFIRE_PROFILE when set, else "$XDG_DATA_HOME/stillfire" (an absolute
    /// XDG_DATA_HOME only), else "$HOME/.local/share/stillfire"; none without any of them.
    static std::optional<std::filesystem::path> FromEnvironment();
    /// Only the user's data folder, "$XDG_DATA_HOME/stillfire" or its default.
    static std::optional<std::filesystem::path> UserDataFolder();
};

}  // namespace sf
