/*
 * Decides which folder content is read from and turns resource paths into file paths under it.
 * Locate picks a folder and records how it was found, Problem turns that record into an error
 * line, and FileOf and FolderOf join checked paths onto the root. Default and SetDefault share one
 * process-wide folder behind a mutex; callers get copies, so a later SetDefault does not change a
 * folder already handed out.
 */
#include "platform/resources/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

namespace sf {
namespace {

std::mutex defaultMutex;
std::optional<DataFolder> defaultFolder;

// Where /proc/self/exe cannot be read, argv0 is made absolute against the current directory, and
// success there clears `ec`. Without argv0 the error stays and the result is empty, which Locate
// takes as an unknown program folder.
std::filesystem::path ExecutableFolder(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec && argv0)
        exe = std::filesystem::absolute(argv0, ec);
    if (ec || exe.empty())
        return {};
    return exe.parent_path();
}

// Where an install puts the content, from the executable's folder (bin/).
#ifdef STILLFIRE_INSTALLED_DATA_FROM_PROGRAM
constexpr const char* kInstalledDataFromProgram = STILLFIRE_INSTALLED_DATA_FROM_PROGRAM;
#else
constexpr const char* kInstalledDataFromProgram = "../share/stillfire/data";
#endif

bool IsFolder(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

// Checks the text segment by segment without touching the disk. "Stages/One" passes as two
// segments; "Stages/" is refused because `start` lands on the end of the path and leaves an empty
// last segment.
bool DataFolder::IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/')
        return false;
    size_t start = 0;
    while (true) {
        const size_t end = path.find('/', start);
        const std::string_view segment =
            path.substr(start, end == std::string_view::npos ? path.size() - start : end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        for (char c : segment)
            if (c == '\\' || c == ':' || c == '\0')
                return false;  // no other separators, drives
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

std::optional<std::filesystem::path> DataFolder::FileOf(std::string_view resourcePath) const {
    if (!IsSafeResourcePath(resourcePath))
        return std::nullopt;
    // The extension is appended as text, so a dot in the name survives: "Boss.v2" gives
    // "Boss.v2.json".
    return root_ / (std::string(resourcePath) + ".json");
}

std::optional<std::filesystem::path> DataFolder::FolderOf(std::string_view resourceFolder) const {
    // Trailing slashes go first because the check would refuse the empty last segment: "Stages/"
    // becomes "Stages", and slashes alone mean the root.
    while (!resourceFolder.empty() && resourceFolder.back() == '/')
        resourceFolder.remove_suffix(1);
    if (resourceFolder.empty())
        return root_;
    if (!IsSafeResourcePath(resourceFolder))
        return std::nullopt;
    return root_ / std::string(resourceFolder);
}

DataFolder::Location DataFolder::Locate(const std::optional<std::filesystem::path>& given,
                                        const char* argv0) {
    return Locate(given, ExecutableFolder(argv0));
}

DataFolder::Location DataFolder::Locate(const std::optional<std::filesystem::path>& given,
                                        const std::filesystem::path& programFolder) {
    // A folder named explicitly is returned even when it is missing, with no further search, so
    // Problem can name the setting at fault.
    auto named = [](const std::filesystem::path& root, Location::Origin origin) {
        return Location{DataFolder(root), origin, IsFolder(root)};
    };
    if (given)
        return named(*given, Location::Origin::CommandLine);
    if (const char* env = std::getenv("STILLFIRE_DATA"); env && *env)
        return named(env, Location::Origin::Environment);
    if (programFolder.empty())
        return {DataFolder("data"), Location::Origin::None, false};

    // Beside the executable (a game unpacked in one folder), the install prefix's, else the
    // nearest one above it (a build folder holds a link to the source tree's). A few levels
    // only, so nothing far away is picked up.
    for (const std::filesystem::path& candidate :
         {programFolder / "data", (programFolder / kInstalledDataFromProgram).lexically_normal()}) {
        if (IsFolder(candidate))
            return {DataFolder(candidate), Location::Origin::Program, true};
    }
    std::filesystem::path folder = programFolder.parent_path();
    // From /a/b/c/d/e this tries /a/b/c/d, /a/b/c, /a/b and /a. The filesystem root is its own
    // parent, hence the break; a relative path ends at an empty parent.
    for (int level = 1; level < 5 && !folder.empty(); ++level) {
        if (IsFolder(folder / "data"))
            return {DataFolder(folder / "data"), Location::Origin::Program, true};
        if (folder == folder.parent_path())
            break;
        folder = folder.parent_path();
    }
    return {DataFolder(programFolder / "data"), Location::Origin::None, false};
}

std::string DataFolder::Location::Problem() const {
    const std::string path = folder.root().string();
    switch (origin) {
        case Origin::CommandLine:
            return exists ? std::string()
                          : "the content folder given with --data is not there: " + path;
        case Origin::Environment:
            return exists ? std::string()
                          : "the content folder in STILLFIRE_DATA is not there: " + path;
        case Origin::Program:
            return {};
        case Origin::None:
            break;
    }
    // The root is the `data` folder beside the program here, so its parent is the program's
    // folder. A bare "data" has no parent, and the "near" part is left out.
    const std::filesystem::path program = folder.root().parent_path();
    return "no content folder found" + (program.empty() ? "" : " near " + program.string()) +
           " (a data folder beside or above the program, or " + kInstalledDataFromProgram +
           "); give one with --data DIR or STILLFIRE_DATA=DIR";
}

DataFolder DataFolder::Default() {
    std::lock_guard lock(defaultMutex);
    // The search result is kept even when no folder was found, so later changes to the environment
    // have no effect.
    if (!defaultFolder)
        defaultFolder = Locate(std::nullopt, nullptr).folder;
    return *defaultFolder;
}

void DataFolder::SetDefault(DataFolder folder) {
    std::lock_guard lock(defaultMutex);
    defaultFolder = std::move(folder);
}

}  // namespace sf
