#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sf {

/// The folder content is loaded from. Resource paths ("GameDifficultyDatas/Stage1") name files
/// inside it without extension (`<root>/GameDifficultyDatas/Stage1.json`); a path that could
/// leave the folder (absolute, "..", ".", empty segments, backslashes) is refused.
class DataFolder {
public:
    /// Where the folder of a run comes from, and whether it is there.
    struct Location;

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

    /// In order of precedence: the folder given on the command line (`--data DIR`, read by the
    /// option parser), the STILLFIRE_DATA environment variable, then near the executable: a
    /// `data` folder beside it, the install prefix's (`../share/stillfire/data` from `bin/`),
    /// and the nearest `data` folder above it (a build folder links the source tree's there).
    /// The executable is found through the system, else from `argv0` (its argv[0]).
    static Location Locate(const std::optional<std::filesystem::path>& given, const char* argv0);
    /// Locate with the executable's folder given (tests).
    static Location Locate(const std::optional<std::filesystem::path>& given,
                           const std::filesystem::path& programFolder);
    /// The folder engines use when given none: the one set with SetDefault, else the one
    /// Locate finds without a folder given. Set it at start-up, before engines are made.
    static DataFolder Default();
    static void SetDefault(DataFolder folder);

private:
    std::filesystem::path root_;
};

struct DataFolder::Location {
    enum class Origin {
        CommandLine,  ///< --data
        Environment,  ///< STILLFIRE_DATA
        Program,      ///< found near the executable
        None,         ///< nothing found: `folder` is the `data` folder beside the executable
    };

    DataFolder folder;
    Origin origin = Origin::None;
    bool exists = false;  ///< the folder is there

    /// One line saying why the folder cannot be used (naming `--data` and STILLFIRE_DATA), or
    /// empty when it can.
    std::string Problem() const;
};

}  // namespace sf
