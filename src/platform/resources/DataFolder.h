#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace sf {

/// The folder content is loaded from. Resource paths ("GameDifficultyDatas/Stage1") name files
/// inside it without extension (`<root>/GameDifficultyDatas/Stage1.json`); a path that could
/// leave the folder (absolute, "..", ".", empty segments, backslashes) is refused.
class DataFolder {
public:
    DataFolder() = default;
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }

    /// The JSON file of a resource path, or none when the path is unsafe. Logs nothing (it is
    /// used off the main thread); callers report the refusal.
    std::optional<std::filesystem::path> FileOf(std::string_view resourcePath) const;
    /// The folder of a resource folder path ("" is the root), or none when unsafe.
    std::optional<std::filesystem::path> FolderOf(std::string_view resourceFolder) const;

    /// Plain relative path of name segments separated by '/'.
    static bool IsSafeResourcePath(std::string_view path);

    /// In order of precedence: `--data <dir>` (or `--data=<dir>`) on the command line, the
    /// STILLFIRE_DATA environment variable, a `data` folder beside the executable, and the
    /// nearest `data` folder above the executable (the source tree's, for builds and tests).
    static DataFolder FromCommandLine(int argc, const char* const* argv);
    /// The folder engines use when given none: the one set with SetDefault, else
    /// FromCommandLine without arguments. Set it at start-up, before engines are made.
    static DataFolder Default();
    static void SetDefault(DataFolder folder);

private:
    std::filesystem::path root_;
};

}  // namespace sf
